#include "store/dictionaryeditor.h"

namespace store {
namespace {

EditOutcome outcomeOf(const StatementResult& result, const QString& failure) {
    if (result.ok)
        return {true, DictionaryEditor::completedMessage(), QString(), result.changedRows};
    // A failure must never look like success: the user keeps the fields and
    // learns why, so the change can be tried again.
    const QString why =
        result.detail.isEmpty()
            ? QCoreApplication::translate("DictionaryEditor", "The dictionary gave no reason.")
            : result.detail;
    return {false, failure, why, 0};
}

} // namespace

EditOutcome DictionaryEditor::add(const DictEntry& entry) {
    const DictEntry trimmed{entry.viet.trimmed(), entry.han.trimmed(), entry.nghia};
    if (trimmed.viet.isEmpty())
        return {false, notAddedMessage(), noReadingDetail(), 0};
    if (trimmed.han.isEmpty())
        return {false, notAddedMessage(), noCharacterDetail(), 0};
    return outcomeOf(store_.insertEntry(trimmed), notAddedMessage());
}

EditOutcome DictionaryEditor::remove(const QString& reading, const QString& character) {
    return outcomeOf(store_.deleteEntry(reading, character), notDeletedMessage());
}

} // namespace store
