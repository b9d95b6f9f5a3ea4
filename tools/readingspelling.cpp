#include "tools/readingspelling.h"

#include "store/telexdecoder.h"
#include "store/vietspelling.h"
#include "tools/mimtable.h"

namespace tools {

std::function<QString(const QString&)> readingSpelling() {
    return [](const QString& reading) { return store::VietSpelling::normalize(reading); };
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
        int undecodable = 0;
        for (const MimEntry& entry : table.entries()) {
            const QString reading = store::TelexDecoder::decode(entry.key);
            if (reading.isEmpty()) {
                ++undecodable;
                continue;
            }
            // An entry may offer a string of several characters: each is a reading of its own.
            for (uint cp : entry.text.toUcs4()) {
                const char32_t c = cp;
                builder.addTableReading(reading, QString::fromUcs4(&c, 1));
            }
        }
        if (undecodable > 0)
            log << file << ": " << undecodable << " keys spell no Vietnamese syllable, skipped\n";
    }
    return true;
}

} // namespace tools
