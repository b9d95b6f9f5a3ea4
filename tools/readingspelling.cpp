#include "tools/readingspelling.h"

namespace tools {

std::function<QString(const QString&)> readingSpelling() {
    return [](const QString& reading) { return reading.normalized(QString::NormalizationForm_C); };
}

bool addWordTables(DictionaryBuilder&, const QStringList& files, QTextStream& log) {
    if (!files.isEmpty())
        log << "word tables are not supported yet\n";
    return files.isEmpty();
}

} // namespace tools
