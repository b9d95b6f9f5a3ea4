// Every entry of the dictionary in memory, ordered for look-up as people type:
// the characters of a reading with the most likely first (the dictionary's
// weight, with what the user picked before on top), one slot per character.
// Loaded once from the store; the dictionary file is held by this program
// alone, so the index stays exact until the program changes the file itself
// (then load again).
#pragma once

#include "store/dictionarystore.h"

#include <QHash>
#include <QString>
#include <memory>
#include <span>
#include <vector>

namespace lookup {

enum class CandidateOrder {
    Ranked, // most likely first; a toneless fallback; learned picks first
    ByCode, // code point order, one slot per row, as the dictionary lists them
};

enum class ReadingKind : quint8 { Unknown, SinoVietnamese, Nom };

struct RankedCandidate {
    QString han;
    QString viet;  // the reading it was found under
    QString nghia; // meanings; several rows of one character are joined with "; "
    int weight = 0;
    int learned = 0; // how often the user picked it for this reading
    ReadingKind kind = ReadingKind::Unknown;
};

class RankedIndex {
public:
    RankedIndex() = default;

    // Reads every entry with its weight and mark. On failure the index is
    // empty and the status says so.
    store::QueryStatus load(store::DictionaryStore& store);
    int entryCount() const { return entryCount_; }

    void setOrder(CandidateOrder order) { order_ = order; }
    CandidateOrder order() const { return order_; }

    // The characters for a typed reading. The reading is tried as typed, then
    // in its other spellings (lookup::readingSpellings); the first spelling
    // with entries answers. In Ranked order a reading that finds nothing in
    // any spelling finds the characters of every syllable that differs from
    // it only in tone and vowel marks ("nguoi": người, ngươi, nguội…).
    // The span stays valid until the next call of a non-const method.
    std::span<const RankedCandidate> findHan(const QString& typed);

    // The readings of a character: in Ranked order the usual Sino-Vietnamese
    // reading first, then the others by weight; in ByCode order by reading,
    // as the dictionary sorts them.
    std::vector<RankedCandidate> findReadings(const QString& character) const;

    // The user picked han for reading count times (count <= 0 forgets): the
    // more picks, the further ahead, before every character never picked.
    // reading may be typed in any spelling that findHan accepts.
    void setLearned(const QString& reading, const QString& han, int count);
    void forget(const QString& reading, const QString& han) { setLearned(reading, han, 0); }
    void forgetAll();

private:
    struct Reading {
        std::vector<RankedCandidate> ranked; // one per character, most likely first
        std::vector<RankedCandidate> byCode; // one per row, code point order
    };

    // The reading of the dictionary that typed finds in its spellings; null when none.
    const QString* resolve(const QString& typed) const;
    const std::vector<RankedCandidate>* fallback(const QString& typed);
    void sortRanked(std::vector<RankedCandidate>& candidates) const;
    int learnedCount(const QString& reading, const QString& han) const;

    using Candidates = std::vector<RankedCandidate>;

    CandidateOrder order_ = CandidateOrder::Ranked;
    int entryCount_ = 0;
    // Filled by load() and never added to afterwards, so pointers into it hold.
    QHash<QString, Reading> readings_;
    // Characters -> their rows, for the Han-to-Viet direction; built when first asked.
    mutable QHash<QString, Candidates> characters_;
    // A reading without tone and vowel marks ("nguoi") -> the readings that fold to it.
    QHash<QString, QStringList> folded_;
    // What a typed text that is not a reading resolved to (null: nothing), so
    // that typing it again costs one hash look-up.
    QHash<QString, const Candidates*> resolvedRanked_, resolvedByCode_;
    QHash<QString, std::shared_ptr<Candidates>> fallbacks_;
    // reading -> character -> picks
    QHash<QString, QHash<QString, int>> learned_;
};

// A reading without tone marks, vowel marks or đ's stroke, lower case: "nguoi".
QString foldReading(const QString& reading);

} // namespace lookup
