// Keyring: the entry name of a dictionary file.
#include "secrets/keyring.h"

#include <QFileInfo>

namespace secrets {

QString Keyring::keyFor(const QString& dictionaryPath) {
    const QFileInfo info(dictionaryPath);
    // A file not made yet has no canonical path: its absolute one then.
    const QString canonical = info.canonicalFilePath();
    return QStringLiteral("dictionary:") +
           (canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

} // namespace secrets
