// SharedLayer: what one side (the program and its tools, or the input
// method) tells the other of what the user taught it, as a snapshot: the
// readings and characters of the user's own entries, the bundled ones the
// user deleted, and the picks, each with how often and when last. Never a
// meaning, never an ordered record of what was typed.
//
// Picks are merged by generation: "Forget what I chose" starts a new
// generation on one side, with a record that it forgot; the other side,
// finding a newer generation with that record, forgets its picks too (one
// without it, from a damaged or edited file, is taken up without forgetting
// anything). Within one generation the counts of both sides add up. One
// pick taken back ("Don't put this first") is a record of its own: each side
// drops its picks of that pair made until then, and keeps every other.
//
// As text (UTF-8, one item a line, fields apart by tabs):
//   pelinart-shared 1
//   generation N
//   forgot N                          this side forgot every pick, starting generation N
//   index TOKEN                       the build of the data the entries fit
//   entry READING CHARACTER           an entry of the user's own
//   deleted READING CHARACTER         a bundled entry the user deleted
//   pick READING CHARACTER COUNT LAST LAST: seconds since 1970
//   takenback READING CHARACTER AT    picks of the pair until AT are taken back
// Lines of a kind this version does not know are skipped.
// A line "READING<TAB>CHARACTER" alone is a pick of an earlier version of
// the input method (the last character picked for a reading).
#pragma once

#include "lookup/compiledindex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

struct SharedPick {
    std::string reading;
    std::string han;
    int count = 0;
    std::int64_t last = 0; // when it was last picked, seconds since 1970; 0: not known
    bool operator==(const SharedPick&) const = default;
};

// The picks of a pair made until (and in) the second at were taken back.
struct SharedTakeBack {
    std::string reading;
    std::string han;
    std::int64_t at = 0;
    bool operator==(const SharedTakeBack&) const = default;
};

struct SharedPair {
    std::string reading;
    std::string han;
    bool operator==(const SharedPair&) const = default;
};

class SharedLayer {
public:
    // Counts stop growing here, as the dictionary's do.
    static constexpr int maxCount = 1'000'000;
    // A larger file is refused unread.
    static constexpr std::size_t maxFileSize = 16u << 20;
    // Pairs of syllables written together (picks whose reading has two
    // syllables) are kept up to this many on each side; beyond it the ones
    // picked longest ago are forgotten.
    static constexpr std::size_t maxPairs = 20'000;
    static bool isPair(std::string_view reading) {
        return reading.find(' ') != std::string_view::npos;
    }
    // The pairs among picks beyond limit, the ones picked longest ago.
    static std::vector<SharedPick> pairsBeyond(std::vector<SharedPick> picks,
                                               std::size_t limit = maxPairs);

    std::uint64_t generation = 0;
    // The generation this side started by forgetting every pick; 0: none.
    std::uint64_t forgot = 0;
    std::string indexToken;
    std::vector<SharedPair> entries;
    std::vector<SharedPair> deleted;
    std::vector<SharedPick> picks;
    std::vector<SharedTakeBack> takenBack;

    bool operator==(const SharedLayer&) const = default;

    std::string serialize() const;
    // Lines that make no sense are skipped; a text that does not start as a
    // shared layer is read as an earlier version's list of picks.
    static SharedLayer parse(std::string_view text);

    // Whether a text can be a field of the snapshot: not empty, no tab, no
    // line break.
    static bool fieldFits(std::string_view text);
    // Both sides' picks of one generation as one list: counts added (up to
    // maxCount), the later time of the two kept. Sorted by reading, character.
    static std::vector<SharedPick> combine(const std::vector<SharedPick>& a,
                                           const std::vector<SharedPick>& b);
    // The index with the user's entries added (ranked after the bundled
    // characters of their reading, as a dictionary without a weight for them
    // ranks them) and the deleted ones left out. Compiled anew: some tenths
    // of a second for the bundled data, for a thread that may wait.
    std::unique_ptr<const CompiledIndex> applyTo(const CompiledIndex& base,
                                                 CompiledIndex::Content content) const;
};

} // namespace lookup
