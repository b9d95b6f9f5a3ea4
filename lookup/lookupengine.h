// LookupEngine: the one look-up the windows, the console tools and the input
// method share. A reading in, as typed (any tone placement, toneless); its
// characters out in the order asked for, with what the user picked before on
// top, nine to a page. Each candidate carries the reading it was found under,
// so that a pick is learned under the same key whatever was typed. Also the
// readings of a character, for the Han-to-Viet direction.
//
// The entries come from a CompiledIndex (shared, read-only); only the user's
// picks are held here.
#pragma once

#include "lookup/compiledindex.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lookup {

enum class CandidateOrder {
    Ranked, // most likely first; a toneless fallback; learned picks first
    ByCode, // code point order, one slot per row, as the dictionary lists them
};

// A text of the index as Qt holds it.
inline QString qText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Candidates shown at once, on numbered slots or in the input method's list.
inline constexpr int pageSize = 9;

class LookupEngine {
public:
    // What a look-up found: views into the index, valid until the engine's
    // next look-up, change of picks or of index.
    class Answer {
    public:
        Answer() = default;
        std::size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        CompiledIndex::Entry at(std::size_t i) const { return index_->entry(entries_[i]); }
        std::string_view han(std::size_t i) const { return index_->han(entries_[i]); }
        // The number of candidate i in the index (CompiledIndex::entry).
        std::uint32_t number(std::size_t i) const { return entries_[i]; }
        // How often the user picked candidate i for its reading.
        int learned(std::size_t i) const { return i < learned_.size() ? learned_[i] : 0; }
        int pageCount() const { return int((size() + pageSize - 1) / pageSize); }
        // The candidates of a page: first and past the last.
        std::size_t pageBegin(int page) const;
        std::size_t pageEnd(int page) const;

    private:
        friend class LookupEngine;
        const CompiledIndex* index_ = nullptr;
        std::span<const std::uint32_t> entries_;
        std::span<const int> learned_;
    };

    enum class Direction { ReadingToHan, CharacterToReadings };
    // Told of every look-up asked for, with the text as given (a log, a test).
    using Listener = std::function<void(Direction, const QString& text)>;

    LookupEngine() = default;
    explicit LookupEngine(std::shared_ptr<const CompiledIndex> index) {
        setIndex(std::move(index));
    }

    // The picks stay; answers given before are no longer valid.
    void setIndex(std::shared_ptr<const CompiledIndex> index);
    const CompiledIndex* index() const { return index_.get(); }
    const std::shared_ptr<const CompiledIndex>& sharedIndex() const { return index_; }
    // Rows of the dictionary the index holds.
    std::size_t entryCount() const { return index_ ? index_->rowCount() : 0; }

    void setListener(Listener listener) { listener_ = std::move(listener); }

    void setOrder(CandidateOrder order) { order_ = order; }
    CandidateOrder order() const { return order_; }

    // The characters for a typed reading. The reading is tried as typed, then
    // in its other spellings (lookup::readingSpellings); the first spelling
    // with entries answers. In Ranked order a reading that finds nothing in
    // any spelling finds the characters of every syllable that differs from
    // it only in tone and vowel marks ("nguoi": người, ngươi, nguội…).
    Answer findHan(const QString& typed);
    // The readings of a character: in Ranked order the usual Sino-Vietnamese
    // reading first, then the others by weight; in ByCode order by reading,
    // as the dictionary sorts them.
    Answer findReadings(const QString& character) const;

    // The user picked han for reading count times (count <= 0 forgets), the
    // last time at last (seconds since 1970; 0: not known). Of the characters
    // picked for a reading, the one picked last comes first, then the others
    // by how often, all before every character never picked. reading may be
    // typed in any spelling that findHan accepts.
    void setLearned(const QString& reading, const QString& han, int count, std::int64_t last = 0);
    void forget(const QString& reading, const QString& han) { setLearned(reading, han, 0); }
    void forgetAll();
    // The count for a reading as the dictionary spells it.
    int learnedCount(std::string_view reading, std::string_view han) const;
    bool hasLearned() const { return !learned_.empty(); }
    // Whether anything was picked for a reading as the dictionary spells it
    // (or as given, for a reading it does not hold: two syllables of a line).
    bool hasLearnedReading(std::string_view reading) const {
        return learned_.find(reading) != learned_.end();
    }
    // When han was last picked for reading (0: never, or not known).
    std::int64_t learnedLast(std::string_view reading, std::string_view han) const;

    // The dictionary's spelling of a typed reading; empty when none has entries.
    std::string resolve(const QString& typed) const;

private:
    // Hashes std::string and std::string_view alike, so that a look-up by
    // view makes no string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    template <typename T>
    using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;
    struct Learned {
        int count = 0;
        std::int64_t last = 0;
    };
    // Where a typed text that is not a reading as typed was found: a
    // reading's or a toneless form's lists (or nothing), so that typing it
    // again costs one search. Filled as texts are typed, never at start.
    struct Resolved {
        enum class Table { None, Reading, Toneless } table = Table::None;
        CompiledIndex::Lists lists;
        std::string key; // the reading or the toneless form
    };
    static constexpr std::size_t resolvedLimit = 1 << 14;

    const Resolved& resolveTyped(const QString& typed);
    const Learned* learnedOf(std::string_view reading, std::string_view han) const;
    void markPickedReadings();
    // The entries with the picked ones first, when any of them was picked.
    Answer withPicks(std::span<const std::uint32_t> entries);
    Answer plain(std::span<const std::uint32_t> entries) const;

    std::shared_ptr<const CompiledIndex> index_;
    Listener listener_;
    CandidateOrder order_ = CandidateOrder::Ranked;
    // reading -> character -> picks, in UTF-8 as the index spells them
    TextMap<TextMap<Learned>> learned_;
    // The toneless forms of the readings with picks -> how many picked pairs.
    TextMap<int> learnedToneless_;
    TextMap<Resolved> resolved_;
    // Which readings of the index have picks, by their place in it.
    std::vector<bool> readingPicked_;
    std::string utf8_; // the text being looked up, reused
    // The last answer's order when picks changed it.
    std::vector<std::uint32_t> ordered_;
    std::vector<int> orderedLearned_;
};

} // namespace lookup
