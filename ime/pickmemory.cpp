// PickMemory: the input method's memory read from and written as the shared
// layer's text.
#include "ime/pickmemory.h"

namespace ime {

bool PickMemory::load(lookup::SharedLayer& kept, std::string* error) {
    loaded_ = {};
    // The shared name first: while both are there, it is the one written last
    // by an input method that shares (the other is removed after each write).
    for (const char* name :
         {lookup::SharedFolder::imeSharedFile, lookup::SharedFolder::imePrivateFile}) {
        lookup::BoundedFile::Problem problem = lookup::BoundedFile::Problem::None;
        std::string why;
        const std::optional<std::string> text =
            folder_.read(name, lookup::SharedLayer::maxFileSize, &problem, &why);
        if (text) {
            loaded_.from = name;
            kept = lookup::SharedLayer::parse(*text);
            // Entries are the program's to share, never the input method's.
            kept.entries.clear();
            kept.deleted.clear();
            return true;
        }
        if (problem != lookup::BoundedFile::Problem::Missing) {
            loaded_.readable = false;
            loaded_.problem = why;
            if (error)
                *error = why;
            return false;
        }
    }
    kept = {}; // nothing saved yet: nothing wrong
    return true;
}

bool PickMemory::save(const lookup::UserMemory& memory, std::string* error) {
    if (!write_) {
        if (error)
            *error = "the input method's choices have nowhere to be saved";
        return false;
    }
    write_(serialize(memory));
    return true;
}

lookup::UserMemory PickMemory::read(const lookup::SharedFolder& folder, Loaded* loaded) {
    PickMemory file(folder);
    lookup::UserMemory memory;
    memory.load(file, nullptr);
    *loaded = file.loaded();
    return memory;
}

lookup::UserMemory PickMemory::parse(std::string_view text) {
    lookup::UserMemory memory;
    memory.restore(lookup::SharedLayer::parse(text));
    return memory;
}

std::string PickMemory::serialize(const lookup::UserMemory& memory) {
    // Picks, their generation and what was taken back only: the input method
    // has no entries of its own and knows no meaning.
    return memory.snapshot().serialize();
}

} // namespace ime
