#include "tools/readingspelling.h"

#include "spelling/telexdecoder.h"
#include "spelling/vietspelling.h"
#include "tools/mimtable.h"

#include <QFileInfo>
#include <QSet>

namespace tools {

std::function<QString(const QString&)> readingSpelling() {
    return [](const QString& reading) { return spelling::VietSpelling::normalize(reading); };
}

bool addWordTables(DictionaryBuilder& builder, const QStringList& files, QTextStream& log) {
    for (const QString& file : files) {
        MimTable table;
        if (!table.load(file)) {
            log << "pelinart-dict: " << table.errorString() << "\n";
            return false;
        }
        for (const MalformedLine& bad : table.malformedLines())
            log << file << ":" << bad.line << ": skipped: " << bad.reason << "\n";
        // A table named for Nôm (vi-nom.mim) lists Nôm readings; any other, Han ones.
        const auto kind = QFileInfo(file).completeBaseName().contains(QLatin1String("nom"))
                              ? RankingSources::Table::Nom
                              : RankingSources::Table::Han;
        QSet<QString> undecodableKeys;
        QHash<QString, int> places; // key -> characters listed so far: most used first
        for (const MimEntry& entry : table.entries()) {
            const QString reading = spelling::TelexDecoder::decode(entry.key);
            const int place = places[entry.key]++;
            if (reading.isEmpty()) {
                undecodableKeys.insert(entry.key);
            } else {
                builder.addTableReading(reading, entry.text);
                builder.ranking().noteTableRank(kind, reading, entry.text, place);
            }
        }
        if (const auto undecodable = undecodableKeys.size(); undecodable > 0)
            log << file << ": " << undecodable << " keys spell no Vietnamese syllable, skipped\n";
    }
    return true;
}

} // namespace tools
