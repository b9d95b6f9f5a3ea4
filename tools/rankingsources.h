// What each source says about how common a reading of a character is, and
// the weight and mark the dictionary stores for it.
//
// Sources, strongest first: counts of running Nôm text (one writer's usage),
// our own table of preferred characters, the order of the m17n word tables
// (most used first per key), the order of Unihan's kVietnamese readings
// (first = the usual Sino-Vietnamese reading), Unihan's kFrequency, and
// character counts of a Chinese corpus (rime-essay, a weak hint).
#pragma once

#include "tools/unihandata.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace tools {

// Everything known about one (reading, character) pair.
struct PairSignals {
    int usage = 0;        // times the usage counts wrote the character for the reading
    int nomRank = -1;     // place among its key's characters in the Nôm word table
    int hanRank = -1;     // the same in the Han word table
    int unihanIndex = -1; // place of the reading among Unihan's kVietnamese readings
    int frequency = 0;    // kFrequency, 1 (most frequent) to 5; 0 when not given
    qint64 essay = 0;     // count in the Chinese corpus
    bool preferred = false;
    bool beyondBmp = false; // the character (or its first) lies beyond U+FFFF
};

// A word (two or more syllables) of the usage counts.
struct UsageWord {
    QString reading; // "bây giờ"
    QString characters;
    int count = 0;
};

class RankingSources {
public:
    enum class Table { Han, Nom };

    // normalizeReading brings a reading to the dictionary's spelling.
    explicit RankingSources(std::function<QString(const QString&)> normalizeReading);

    // Each load reads a file; false with error set when it cannot be read or
    // a line is malformed.
    // reading<TAB>character<TAB>count
    bool loadUsage(const QString& path, QString* error);
    // reading<TAB>characters<TAB>count; words seen at least twice are kept.
    bool loadWords(const QString& path, QString* error);
    // reading<TAB>character<TAB>reason; '#' starts a comment line.
    bool loadPreferred(const QString& path, QString* error);
    // word<TAB>count; only single characters are used.
    bool loadEssay(const QString& path, QString* error);

    // The place of a character among the candidates of its key in a word table.
    void noteTableRank(Table table, const QString& reading, const QString& character, int rank);

    // Pairs of the usage counts, reading in the dictionary's spelling.
    const QHash<QString, QHash<QString, int>>& usage() const { return usage_; }
    const std::vector<UsageWord>& words() const { return words_; }
    // Pairs of the preferred table.
    const QHash<QString, QString>& preferred() const { return preferred_; }

    PairSignals signalsOf(const QString& reading, const QString& character,
                          const UnihanCharacter* unihan) const;

    // The stored weight: higher is more common.
    static int weight(const PairSignals& s);
    // "sv" for a Sino-Vietnamese reading, "nom" for a Vietnamese word
    // written with the character, empty when no source says: the Han word
    // table, then the Nôm word table, then Unihan's kVietnamese (a character
    // beyond the BMP being a Nôm character).
    static QString kind(const PairSignals& s);

private:
    static QString pairKey(const QString& reading, const QString& character) {
        return reading + QLatin1Char('\t') + character;
    }
    QString spell(const QString& reading) const;

    std::function<QString(const QString&)> normalize_;
    QHash<QString, QHash<QString, int>> usage_; // reading -> character -> count
    std::vector<UsageWord> words_;
    QHash<QString, QString> preferred_;       // reading -> character
    QHash<QString, int> nomRanks_, hanRanks_; // pairKey -> rank
    QHash<QString, qint64> essay_;            // character -> count
};

} // namespace tools
