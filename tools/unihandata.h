// The Unihan fields the dictionary is built from, read from Debian's
// unicode-data files (bzip2-compressed, tab-separated).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tools {

struct UnihanCharacter {
    QStringList vietnamese;  // kVietnamese, in the order given
    QString definition;      // kDefinition
    QString totalStrokes;    // kTotalStrokes: the traditional (last) count
    int radical = 0;         // kRSUnicode: radical number of the first value
    QString extraStrokes;    // kRSUnicode: strokes beyond the radical
    QStringList traditional; // kTraditionalVariant, as characters
    int frequency = 0;       // kFrequency: 1 (most frequent) to 5; 0 when not given
};

struct UnihanData {
    QHash<char32_t, UnihanCharacter> characters;
    // Kangxi radical number (1..214) -> its unified ideograph.
    QHash<int, char32_t> radicals;

    // Reads Unihan_Readings, Unihan_IRGSources, Unihan_Variants (.txt or .txt.bz2),
    // Unihan_DictionaryLikeData when present,
    // and CJKRadicals.txt from dir. nullopt with error set when a file is missing
    // or unreadable.
    static std::optional<UnihanData> load(const QString& dir, QString* error);
};

// "U+5357" -> 0x5357; 0 when malformed.
char32_t parseCodePoint(QStringView text);
QString codePointText(char32_t cp); // 0x5357 -> "U+5357"
QString characterText(char32_t cp); // 0x5357 -> "南"

// The whole content of a text file, decompressed when it ends in .bz2. nullopt
// with error set, naming the file, when it cannot be read, is damaged or is cut short.
std::optional<QByteArray> readMaybeCompressed(const QString& path, QString* error);

} // namespace tools
