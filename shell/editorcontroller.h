// EditorController: what the dictionary editor does, without widgets: an
// entry added or deleted through the store, after which the look-up windows
// list the dictionary as it now is.
#pragma once

#include "store/dictionaryeditor.h"

class Ranking;

class EditorController {
public:
    EditorController(store::DictionaryStore& store, Ranking& ranking);

    store::EditOutcome add(const store::DictEntry& entry);
    store::EditOutcome remove(const QString& reading, const QString& character);

private:
    store::EditOutcome changed(store::EditOutcome outcome);

    store::DictionaryEditor editor_;
    Ranking& ranking_;
};
