// PickMemory: what the input method learned from the user's picks, as the
// shared layer's snapshot holds it: for each reading and character, how often
// it was picked and when last, under a generation that "Forget what I chose"
// (here or in the program) moves on. Only the pair is kept, never the text
// typed, and never a meaning.
#pragma once

#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ime {

class PickMemory {
public:
    // What reading the input method's own file gave.
    struct Loaded {
        bool readable = true; // false: a file is there that cannot be read; never write over it
        std::string problem;  // why not, one line
        const char* from = nullptr; // the file's name in the folder; null: none was there
    };
    // Reads the input method's file from the folder: the shared one when it is
    // there, else the private one (an earlier version's file has that name).
    // A missing file is no pick yet. Malformed lines are skipped.
    static PickMemory load(const lookup::SharedFolder& folder, Loaded* loaded);
    // The same from text; an earlier version's "reading<TAB>character" lines
    // are picks counted once.
    static PickMemory parse(std::string_view text);
    std::string serialize() const;

    std::uint64_t generation() const { return generation_; }
    void setGeneration(std::uint64_t generation) { generation_ = generation; }

    // One more pick of han for reading, now (seconds since 1970), or just
    // after the reading's other picks when one of them is as late. A tab or a
    // line break in either would break the file: such picks are not kept.
    void pick(std::string_view reading, std::string_view han, std::int64_t now);
    // Forgets every pick; the generation stays.
    void clear() { picks_.clear(); }
    // Forgets the picks of han for reading.
    void forget(std::string_view reading, std::string_view han) {
        picks_.erase({std::string(reading), std::string(han)});
    }
    // Every pick, sorted by reading, then character.
    std::vector<lookup::SharedPick> picks() const;
    // A pick's count and last time; count 0 when never picked.
    lookup::SharedPick find(std::string_view reading, std::string_view han) const;
    std::size_t size() const { return picks_.size(); }

    // Files picks under the reading that reading() gives for them (picks that
    // end up on the same pair add up); an empty answer leaves a pick where it
    // is. True when any moved.
    using Rekey = std::function<std::string(const std::string& reading, const std::string& han)>;
    bool rekey(const Rekey& reading);

private:
    struct Counted {
        int count = 0;
        std::int64_t last = 0;
    };
    void add(const lookup::SharedPick& pick);

    std::uint64_t generation_ = 0;
    std::map<std::pair<std::string, std::string>, Counted> picks_;
};

} // namespace ime
