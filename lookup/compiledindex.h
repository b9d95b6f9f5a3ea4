// CompiledIndex: the dictionary's entries laid out for look-up as people
// type, read-only. Readings (found by hash), their toneless forms and
// characters are sorted tables; each points at a list of entries already in
// the order they are offered (most likely first, and by character code).
// Nothing is built when it is loaded: the first look-up costs what every
// look-up costs.
//
// The same bytes are written to a file at build time (beside the bundled
// dictionary, and for typing only, for the input method) and compiled in
// memory from any other dictionary. A file is read whole into memory the
// process owns and checked before use; it is never mapped.
//
// The file (numbers unsigned 32-bit little-endian):
//   "PLNIDX03", then 12 header words: flags (1: full), the changes count
//   of the dictionary it was compiled from (low, high), the counts of
//   entries, readings, toneless forms, characters, list words, text bytes,
//   the length of the dictionary's token (the text's first bytes), the
//   dictionary's row count, and the hash table's slot count.
//   entries:    {han, reading, meaning, gloss: offset and length each; weight; kind}
//   readings:   {text offset, length; ranked first, count; by-code first, count}
//   toneless:   {text offset, length; first, count}
//   characters: {text offset, length; ranked first, count; by-code first, count}
//   lists:      entry numbers
//   by hash:    the slots of the readings' hash table (see textHash)
//   text:       UTF-8
//   checksum:   CRC-32 of every byte before it
// Every reading and character is clean text (see CleanText), meanings and
// glosses valid UTF-8; a row whose reading or character is not clean is left
// out when compiled.
// Tables are sorted by their text's UTF-8 bytes (code point order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

enum class ReadingKind : std::uint8_t { Unknown, SinoVietnamese, Nom };

// Which dictionary an index was compiled from: the token the dictionary was
// given when built, and how many changes were made to its entries since.
struct IndexStamp {
    std::string token; // empty: unknown, matches nothing
    std::uint64_t changes = 0;

    bool matches(const IndexStamp& other) const {
        return !token.empty() && token == other.token && changes == other.changes;
    }
};

// One row of the dictionary as compiled (UTF-8).
struct IndexRow {
    std::string viet;
    std::string han;
    std::string meaning;
    std::string gloss; // Vietnamese, written for this reading of the character
    std::uint32_t weight = 0;
    ReadingKind kind = ReadingKind::Unknown;
};

class CompiledIndex {
public:
    // Full: meanings and glosses, lists by code and the readings of characters too.
    // Typing: what typing a reading needs (the ranked lists), for the input method.
    enum class Content { Full, Typing };
    // A larger file is refused unread.
    static constexpr std::size_t maxFileSize = 64u << 20;
    // Rows in the order they were added (which keeps rows of one character
    // in that order when listed by code).
    static std::string compile(std::vector<IndexRow> rows, const IndexStamp& stamp,
                               Content content);
    // Null, with the reason in error, when the bytes are not a sound index.
    static std::unique_ptr<const CompiledIndex> fromBytes(std::string_view bytes,
                                                          std::string* error);
    // Reads a file (see BoundedFile) and checks it; null with the reason.
    static std::unique_ptr<const CompiledIndex> readFile(const std::string& path,
                                                         std::string* error);

    struct Entry {
        std::string_view han;
        std::string_view reading;
        std::string_view meaning;
        std::string_view gloss;
        std::uint32_t weight;
        ReadingKind kind;
    };
    // A table's row: its text and its two lists (the toneless table has one).
    struct Lists {
        std::span<const std::uint32_t> ranked;
        std::span<const std::uint32_t> byCode;
    };

    const IndexStamp& stamp() const { return stamp_; }
    bool isFull() const { return isFull_; }
    std::size_t rowCount() const { return rowCount_; }
    std::size_t readingCount() const { return readings_.size() / readingWords; }
    std::size_t entryCount() const { return entries_.size() / entryWords; }
    // Bytes held.
    std::size_t size() const;

    Entry entry(std::uint32_t number) const;
    std::string_view han(std::uint32_t number) const {
        const std::uint32_t* w = &entries_[std::size_t(number) * entryWords];
        return text(w[0], w[1]);
    }
    std::string_view readingText(std::size_t index) const;
    // The lists of a reading, of a toneless form ("nguoi": the characters of
    // người, ngươi, nguội…, ranked as one), of a character (its readings).
    std::optional<Lists> reading(std::string_view text) const;
    // The same by position: the reading's place in the table, and its lists.
    std::optional<std::size_t> readingAt(std::string_view text) const;
    // The same with the text's textHash worked out already.
    std::optional<std::size_t> readingAt(std::string_view text, std::uint32_t hash) const;
    static std::uint32_t textHash(std::string_view text);
    // The CRC-32 the file ends with, of the bytes before it.
    static std::uint32_t checksum(std::string_view bytes);
    Lists readingLists(std::size_t position) const {
        return listsAt(readings_, readingWords, position);
    }
    std::optional<Lists> toneless(std::string_view text) const;
    std::optional<Lists> character(std::string_view text) const;
    // One row per reading and character, as compiled (the meanings joined;
    // none in an index for typing): what another index can be compiled from.
    std::vector<IndexRow> rows() const;

private:
    static constexpr std::size_t entryWords = 10;
    static constexpr std::size_t readingWords = 6;
    static constexpr std::size_t tonelessWords = 4;
    static constexpr std::size_t checksumSize = 4;

    CompiledIndex() = default;
    bool load(std::string_view bytes, std::string* error);
    // Offsets and lengths were all checked when the index was loaded.
    std::string_view text(std::uint32_t offset, std::uint32_t length) const {
        return std::string_view(text_.data() + offset, length);
    }
    static std::uint64_t prefixKey(std::string_view text);
    void makePrefixes(const std::vector<std::uint32_t>& table, std::size_t width,
                      std::vector<std::uint64_t>& prefixes) const;
    std::optional<std::size_t> search(const std::vector<std::uint32_t>& table,
                                      const std::vector<std::uint64_t>& prefixes, std::size_t width,
                                      std::string_view key) const;
    Lists listsAt(const std::vector<std::uint32_t>& table, std::size_t width,
                  std::size_t index) const;

    IndexStamp stamp_;
    bool isFull_ = false;
    std::size_t rowCount_ = 0;
    std::vector<std::uint32_t> entries_, readings_, toneless_, characters_, lists_, hashSlots_;
    // The first eight bytes of each table's texts, worked out when loaded:
    // what a look-up halves over.
    std::vector<std::uint64_t> tonelessPrefixes_, characterPrefixes_;
    std::string text_;
};

// A reading without tone marks, vowel marks or đ's stroke, lower case: "nguoi".
std::string foldReading(std::string_view reading);

} // namespace lookup
