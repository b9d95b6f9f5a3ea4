// The dictionary editor's logic without widgets: adding an entry and deleting
// the entries of a reading and a character, and what the user is told after
// each. Every change is committed by the store before "Completed" is shown.
#pragma once

#include "store/dictionarystore.h"

#include <QCoreApplication>

namespace store {

struct EditOutcome {
    bool ok = false;     // the statement ran: the editor empties its fields
    QString message;     // "Completed", or which change was not made
    QString detail;      // why it was not made, in words a user understands
    int changedRows = 0; // rows added or deleted
};

class DictionaryEditor {
public:
    explicit DictionaryEditor(DictionaryStore& store) : store_(store) {}

    // Stores the entry with the blanks around its reading and character
    // dropped (a look-up never finds a reading with blanks), the meaning as
    // typed, quotes included. A reading or character that is empty (or only
    // blanks) is refused, and nothing is stored.
    EditOutcome add(const DictEntry& entry);
    // Deletes every entry of the reading and the character, whatever its
    // meaning. Matching no entry is a success too.
    EditOutcome remove(const QString& reading, const QString& character);

    static QString completedMessage() {
        return QCoreApplication::translate("DictionaryEditor", "Completed");
    }
    static QString notAddedMessage() {
        return QCoreApplication::translate("DictionaryEditor", "The entry was not added.");
    }
    static QString noReadingDetail() {
        return QCoreApplication::translate(
            "DictionaryEditor", "Type the reading: an entry without one cannot be looked up.");
    }
    static QString noCharacterDetail() {
        return QCoreApplication::translate(
            "DictionaryEditor", "Type the character: an entry without one cannot be looked up.");
    }
    static QString notDeletedMessage() {
        return QCoreApplication::translate("DictionaryEditor", "The entries were not deleted.");
    }

private:
    DictionaryStore& store_;
};

} // namespace store
