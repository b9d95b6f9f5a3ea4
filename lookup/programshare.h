// ProgramShare: the program's and its tools' side of what is shared with the
// input method. The encrypted dictionary stays the record; from it a snapshot
// (the readings and characters of the user's own entries, the bundled ones
// deleted, the picks with their counts and last times; never a meaning) is
// written to the shared folder whenever the dictionary in use changes, and
// the input method's snapshot is read back from there.
//
// Sharing is a setting of the program's (kept with its settings, so that the
// tools follow it too): when the user never chose, it is on while the
// dictionary has the public built-in password (the shared file then protects
// nothing less than the dictionary does), off once it has one of its own.
#pragma once

#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"
#include "store/dictionarystore.h"

#include <QString>
#include <optional>

namespace lookup {

class ProgramShare {
public:
    // Whether the program shares: the user's choice, else the default for
    // the dictionary opened in store.
    static bool enabled(const store::DictionaryStore& store);
    static std::optional<bool> choice();
    static void setChoice(bool on);
    // The program's generation of picks (see SharedLayer).
    static std::uint64_t generation();
    static void setGeneration(std::uint64_t generation);

    // The program's snapshot, read from the dictionary.
    static std::optional<SharedLayer> snapshot(store::DictionaryStore& store,
                                               std::uint64_t generation, QString* error);
    // Writes the snapshot when sharing is on, deletes the program's file when
    // it is off. False with why (for the log, or a tool's user) on failure.
    static bool publish(store::DictionaryStore& store, const SharedFolder& folder, QString* error);
    // The input method's snapshot; nothing when it shares none (or it cannot
    // be read: error then says why).
    static std::optional<SharedLayer> inputMethod(const SharedFolder& folder, QString* error);
    // The picks of the input method that count beside the program's: those
    // of the program's generation.
    static std::vector<SharedPick> inputMethodPicks(const SharedFolder& folder,
                                                    std::uint64_t generation);
};

} // namespace lookup
