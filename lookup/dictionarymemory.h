// DictionaryMemory: the program's and its tools' memory kept in the
// dictionary's table of picks (encrypted with the dictionary). It keeps the
// picks; the generation and the pairs taken back are kept with what is
// shared (see ProgramShare).
#pragma once

#include "lookup/usermemory.h"
#include "store/dictionarystore.h"

namespace lookup {

class DictionaryMemory final : public MemoryStore {
public:
    explicit DictionaryMemory(store::DictionaryStore& store) : store_(store) {}

    bool load(SharedLayer& kept, std::string* error) override;
    bool save(const UserMemory& memory, std::string* error) override;

private:
    store::DictionaryStore& store_;
};

} // namespace lookup
