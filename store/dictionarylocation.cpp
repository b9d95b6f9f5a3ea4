#include "store/dictionarylocation.h"

#include <QDir>

namespace store {

QByteArray DictionaryLocation::defaultPassword() {
    return QByteArrayLiteral("Rt5#Wq2%Lm9!Zp4$Vx7&");
}

DictionaryLocation DictionaryLocation::resolve(const QString& programDir) {
    DictionaryLocation location;
    const QString path = qEnvironmentVariable("PELINART_DICTIONARY");
    location.path = path.isEmpty() ? QDir(programDir).filePath(fileName()) : path;
    location.password = qEnvironmentVariableIsSet("PELINART_PASSWORD")
                            ? qgetenv("PELINART_PASSWORD")
                            : defaultPassword();
    return location;
}

} // namespace store
