// ProgramShare: the program's and its tools' side of what is shared with the
// input method. The encrypted dictionary stays the record; from it a snapshot
// (the readings and characters of the user's own entries, the bundled ones
// deleted, the picks with their counts and last times, the picks taken back;
// never a meaning) is written to the shared folder whenever the dictionary in
// use changes, and the input method's snapshot is read back from there.
//
// Whether to share, and the program's generation of picks, are the caller's
// to decide (the program keeps them with its settings, under the keys below,
// and its tools read them there): they come in as arguments.
#pragma once

#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"
#include "lookup/usermemory.h"
#include "store/dictionarystore.h"

#include <QString>
#include <optional>

namespace lookup {

class ProgramShare {
public:
    // Where the program keeps the user's choice to share and its generation
    // of picks, among its settings.
    static constexpr char choiceKey[] = "sharing/withInputMethod";
    static constexpr char generationKey[] = "sharing/generation";
    // Whether to share when the user never chose: while the dictionary has
    // the public built-in password (the shared file then protects nothing
    // less than the dictionary does), not once it has one of its own.
    static bool sharedByDefault(const store::DictionaryStore& store);

    // The program's snapshot, read from the dictionary.
    static std::optional<SharedLayer> snapshot(store::DictionaryStore& store,
                                               std::uint64_t generation, QString* error);
    // Writes the snapshot when share, with the pairs taken back and the
    // record of forgetting that memory holds (null: those the file holds for
    // this generation, kept); deletes the program's file when not share.
    // False with why (for the log, or a tool's user) on failure.
    static bool publish(store::DictionaryStore& store, const SharedFolder& folder, bool share,
                        std::uint64_t generation, const SharedLayer* memory, QString* error);
    // The input method's snapshot; nothing when it shares none (or it cannot
    // be read: error then says why).
    static std::optional<SharedLayer> inputMethod(const SharedFolder& folder, QString* error);
    // What the program last shared; nothing when there is no such file.
    static std::optional<SharedLayer> program(const SharedFolder& folder);

    // The program's memory: the dictionary's picks under generation, and
    // the pairs taken back and the record of forgetting that its shared file
    // holds for it (folder null: none). False with why when the dictionary cannot be read.
    static bool loadMemory(UserMemory& memory, store::DictionaryStore& store,
                           const SharedFolder* folder, std::uint64_t generation,
                           std::string* error);
};

} // namespace lookup
