// UserMemory: what the user taught one side (the program and its tools, or
// the input method) by picking, and what the other side shares of its own:
// for each pair, how often it was picked and when last; a generation that
// "Forget what I chose" moves on; the pairs taken back ("Don't put this
// first"). The rules live here alone: adding a pick, when a pick counts as
// made, how many pairs of syllables are kept, taking a pick back and
// following the other side. Where the memory is kept between runs is a
// MemoryStore's business (the dictionary's tables, or the input method's
// file in the shared folder); when to save, and watching the other side's
// file, are the caller's.
//
// A memory has a direction. Typing: a reading, then the character picked
// for it; this is what is shared and what orders the characters of a
// reading. Reading: a character, then the reading the user settled on while
// reading a text; kept apart, so that reading an old text never reorders
// what typing offers.
#pragma once

#include "lookup/sharedlayer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lookup {

class LookupEngine;
class UserMemory;

// Where a memory is kept between runs.
class MemoryStore {
public:
    virtual ~MemoryStore() = default;
    // What was kept: picks, and the generation and pairs taken back where
    // the store keeps them (else left as they are). False, with why, when it
    // cannot be read.
    virtual bool load(SharedLayer& kept, std::string* error) = 0;
    // Keeps what changed since the last save: every pick before was
    // forgotten (memory.forgotAll()), then memory.unsaved() (a count of 0:
    // gone), or memory.snapshot() whole. False, with why.
    virtual bool save(const UserMemory& memory, std::string* error) = 0;
};

class UserMemory {
public:
    enum class Direction { Typing, Reading };
    // Pairs of syllables written together are counted every so many of them
    // picked, and kept up to SharedLayer::maxPairs (the ones picked longest
    // ago go).
    static constexpr int pairCheck = 256;
    // Take-backs remembered, at most (the oldest go).
    static constexpr std::size_t maxTakenBack = SharedLayer::maxPairs;

    // When a pick made now counts as made: after the latest pick of another
    // character of the reading (times in seconds: a pick in the same second
    // as another is still the later one), and after the pair was last taken
    // back (a pick made again is not taken back with the old ones).
    static std::int64_t pickTime(std::int64_t now, std::int64_t latestOfOthers,
                                 std::int64_t takenBackAt = 0);

    explicit UserMemory(Direction direction = Direction::Typing) : direction_(direction) {}
    Direction direction() const { return direction_; }

    // Replaces what is held by what was kept; nothing is unsaved then.
    void restore(const SharedLayer& kept);
    // restore() from a store. False, with why, when it cannot be read.
    bool load(MemoryStore& store, std::string* error);
    // Saves what is unsaved; it stays unsaved when the store fails.
    bool save(MemoryStore& store, std::string* error);
    bool hasUnsaved() const { return forgotAll_ || !unsaved_.empty(); }
    // Since the last save: whether every pick before was forgotten, and the
    // pairs that changed, in order (a count of 0: gone).
    bool forgotAll() const { return forgotAll_; }
    const std::vector<SharedPick>& unsaved() const { return unsaved_; }

    std::uint64_t generation() const { return generation_; }
    void setGeneration(std::uint64_t generation) { generation_ = generation; }
    // The generation this side started by forgetting every pick; 0: none.
    std::uint64_t forgotGeneration() const { return forgot_; }

    struct Picked {
        SharedPick both;           // the pair as both sides count it now (count 0: not kept)
        bool pairsDropped = false; // pairs beyond the bound went: apply the memory anew
    };
    // One more pick of to for from, now (seconds since 1970). A tab or a line
    // break in either would break the files: such picks are not kept.
    Picked pick(std::string_view from, std::string_view to, std::int64_t now);
    // Forgets the pairs of syllables beyond limit, the ones picked longest
    // ago; true when any went. pick() does it every pairCheck pairs.
    bool keepPairsWithin(std::size_t limit = SharedLayer::maxPairs);
    // "Don't put this first": this side's picks of the pair go, and the
    // other side's made until now no longer count, here or there (the
    // record is shared). False when neither side had picked it.
    bool takeBack(std::string_view from, std::string_view to, std::int64_t now);
    // "Forget what I chose": every pick goes, on both sides: the generation
    // moves beyond both sides', with a record that this side forgot.
    void forgetAll();

    enum class Followed {
        Nothing, // nothing that counts here changed
        Changed, // the other side's picks changed, or its take-backs took some of ours
        Forgot,  // the other side forgot: so did this one
        Joined,  // its newer generation, with no record of forgetting, is ours now
    };
    // Takes in what the other side shares now (null: it shares nothing). Of
    // the same generation, its picks count beside ours and its take-backs
    // take ours back; of an older one, nothing of it counts (it has not yet
    // followed our forgetting); of a newer one with the record that it
    // forgot, it forgot, and so does this side; of a newer one without it (a
    // damaged or edited file), the generation is taken up and nothing of
    // this side's is forgotten.
    Followed follow(const SharedLayer* theirs);

    // This side's count and time of a pair; count 0 when never picked.
    SharedPick find(std::string_view from, std::string_view to) const;
    // The pair as both sides count it.
    SharedPick both(std::string_view from, std::string_view to) const;
    // This side's picks, sorted by reading, then character.
    std::vector<SharedPick> own() const;
    // The other side's that count, and both together.
    const std::vector<SharedPick>& theirs() const { return theirs_; }
    std::vector<SharedPick> combined() const;
    std::vector<SharedTakeBack> takenBack() const;
    std::size_t size() const { return own_.size(); }
    // What this side shares: its generation, picks and take-backs.
    SharedLayer snapshot() const;

    // Files this side's picks under the key that key() gives for them (picks
    // that end up on the same pair add up); an empty answer leaves a pick
    // where it is. True when any moved.
    using Rekey = std::function<std::string(const std::string& from, const std::string& to)>;
    bool rekey(const Rekey& key);

    // Puts both sides' picks into the engine in place of those it held,
    // under the reading readingOf gives (empty: left out; none given: as
    // kept). A memory of the reading direction changes nothing there.
    using ReadingOf = std::function<std::string(const SharedPick&)>;
    void applyTo(LookupEngine& engine, const ReadingOf& readingOf = {}) const;
    // One pair as both sides count it, into the engine.
    void applyPair(LookupEngine& engine, const SharedPick& both) const;

private:
    using Key = std::pair<std::string, std::string>;
    struct Counted {
        int count = 0;
        std::int64_t last = 0;
    };
    void add(const SharedPick& pick);
    void drop(const Key& key);
    std::int64_t takenBackAt(const Key& key) const;
    void recordTakeBack(const Key& key, std::int64_t at);

    Direction direction_;
    std::uint64_t generation_ = 0;
    std::uint64_t forgot_ = 0; // the generation this side started by forgetting
    std::map<Key, Counted> own_;
    std::vector<SharedPick> theirs_; // sorted by reading, then character
    std::uint64_t theirGeneration_ = 0;
    std::map<Key, std::int64_t> takenBack_;      // by this side, shared
    std::map<Key, std::int64_t> theirTakenBack_; // by the other side, as last read
    std::vector<SharedPick> unsaved_;
    bool forgotAll_ = false;
    int pairsPicked_ = 0;
};

} // namespace lookup
