// Builds the bundled dictionary from Unihan (and word tables and usage
// counts, when given): one `dict` row per reading of a character, a weight and
// a mark per row, and the stroke and radical tables for every character that
// has a reading, the most common first within each count.
#pragma once

#include "store/dictionarystore.h"
#include "tools/rankingsources.h"
#include "tools/unihandata.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tools {

struct BuildReport {
    int entries = 0;
    int characters = 0;
    int readings = 0;
    int beyondBmp = 0; // characters outside the Basic Multilingual Plane
    int strokeRows = 0;
    int radicalRows = 0;
    int radicalCharacterRows = 0;
    int skippedPrivateUse = 0;
    int skippedSimplified = 0;
    int skippedUnknown = 0; // not a single known Han character
    int duplicates = 0;
    int usageEntries = 0;   // pairs only the usage counts give
    int words = 0;          // words of the usage counts
    int marked = 0;         // rows marked Sino-Vietnamese or Nôm
    int glosses = 0;        // Vietnamese glosses stored
    int glossesUnknown = 0; // glosses of pairs the dictionary does not hold
};

class DictionaryBuilder {
public:
    // normalizeReading brings a reading to the dictionary's spelling.
    DictionaryBuilder(const UnihanData& unihan,
                      std::function<QString(const QString&)> normalizeReading);

    // Every kVietnamese reading of Unihan.
    void addUnihanReadings();
    // A reading of a character from a word table. Private-use code points and
    // simplified-only forms are left out; an existing pair is kept once.
    // Returns whether the pair was added.
    bool addTableReading(const QString& reading, const QString& character);
    // Every pair of ranking().usage() the dictionary lacks, filtered as
    // addTableReading does, and the words of ranking().words() whose
    // characters are all known Han characters.
    void addUsageEntries();

    // The sources of the weights; load them before write().
    RankingSources& ranking() { return ranking_; }
    PairSignals signalsOf(const store::DictEntry& entry) const;

    // The Vietnamese names of the 214 radicals (number, radical, name, tab
    // separated, after a header line): the text under each radical in the
    // radical window. False with error set when the file cannot be read or
    // a line is not such a row.
    bool loadRadicalNames(const QString& path, QString* error);
    // Vietnamese glosses written for (reading, character) pairs: reading,
    // character, gloss, after a header. Pairs the dictionary lacks are counted
    // (report().glossesUnknown) and left out.
    bool loadGlosses(const QString& path, QString* error);
    // The reading shown under a character in the stroke and radical strips:
    // its usual Sino-Vietnamese reading where it has one, else its most used
    // Nôm reading, else Unihan's first; never a code point when the
    // character has a reading.
    QString shownReading(const QString& character) const;

    // Writes the dictionary to path; false with error set on failure.
    bool write(const QString& path, const QByteArray& key, QString* error);

    const BuildReport& report() const { return report_; }
    const std::vector<store::DictEntry>& entries() const { return entries_; }

private:
    bool addEntry(const QString& reading, const QString& character);
    // Why a character cannot be an entry; nothing when it can.
    enum class Refusal { None, PrivateUse, Unknown, Simplified };
    Refusal refusal(const QString& character) const;
    QString firstReading(const QString& character) const;

    const UnihanData& unihan_;
    std::function<QString(const QString&)> normalize_;
    std::vector<store::DictEntry> entries_;
    QSet<QString> pairs_;                    // reading + '\t' + character
    QHash<QString, QString> firstReadings_;  // character -> first reading added
    QHash<QString, QStringList> readingsOf_; // character -> its readings, as added
    QMap<int, QString> radicalNames_;        // radical number -> name
    QHash<QString, QString> glosses_;        // reading + TAB + character -> gloss
    RankingSources ranking_;
    BuildReport report_;
};

} // namespace tools
