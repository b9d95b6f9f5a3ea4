/*
 * Forwards additions and removals to the store's editor and, after each one that succeeds, tells
 * the ranking that the dictionary changed; every outcome is returned as the editor gave it.
 */
#include "shell/editorcontroller.h"

#include "shell/ranking.h"

EditorController::EditorController(store::DictionaryStore& store, Ranking& ranking)
    : editor_(store), ranking_(ranking) {}

store::EditOutcome EditorController::add(const store::DictEntry& entry) {
    return changed(editor_.add(entry));
}

store::EditOutcome EditorController::remove(const QString& reading, const QString& character) {
    return changed(editor_.remove(reading, character));
}

store::EditOutcome EditorController::changed(store::EditOutcome outcome) {
    // The look-up windows list the changed entries from the next look-up on.
    if (outcome.ok)
        ranking_.dictionaryChanged();
    return outcome;
}
