// PickMemory: where the input method keeps what it learned from the user's
// picks (a lookup::UserMemory): its file in the shared folder, as the shared
// layer's text (the picks with how often and when last, under a generation
// that "Forget what I chose", here or in the program, moves on). Only the
// pair is kept, never the text typed, and never a meaning. The file is
// replaced whole at each save, by whoever is given to write it (a
// ChoiceWriter, off the thread that handles keys).
#pragma once

#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"
#include "lookup/usermemory.h"

#include <functional>
#include <string>
#include <string_view>

namespace ime {

class PickMemory final : public lookup::MemoryStore {
public:
    // What reading the input method's own file gave.
    struct Loaded {
        bool readable = true; // false: a file is there that cannot be read; never write over it
        std::string problem;  // why not, one line
        const char* from = nullptr; // the file's name in the folder; null: none was there
    };
    // Takes the file's new text; none: nothing is written.
    using Write = std::function<void(std::string text)>;

    explicit PickMemory(lookup::SharedFolder folder, Write write = {})
        : folder_(std::move(folder)), write_(std::move(write)) {}
    const Loaded& loaded() const { return loaded_; }

    // Reads the input method's file from the folder: the shared one when it
    // is there, else the private one (an earlier version's file has that
    // name). A missing file is no pick yet. Malformed lines are skipped.
    bool load(lookup::SharedLayer& kept, std::string* error) override;
    // Hands the whole memory's text to write.
    bool save(const lookup::UserMemory& memory, std::string* error) override;

    // A memory read from the folder in one go.
    static lookup::UserMemory read(const lookup::SharedFolder& folder, Loaded* loaded);
    // The same from text; an earlier version's "reading<TAB>character" lines
    // are picks counted once.
    static lookup::UserMemory parse(std::string_view text);
    static std::string serialize(const lookup::UserMemory& memory);

private:
    lookup::SharedFolder folder_;
    Write write_;
    Loaded loaded_;
};

} // namespace ime
