// Dictionary entries as UTF-8 tab-separated text: a header line
// "viet<TAB>han<TAB>nghia", then one entry a line. A tab, a line break or a
// backslash inside a value is written as \t, \n or \\.
#pragma once

#include "store/dictionarystore.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace tools {

struct WordListProblem {
    int line = 0;
    QString what;
};

struct ParsedWordList {
    std::vector<store::DictEntry> entries;
    std::vector<WordListProblem> problems; // nothing is to be imported when not empty
};

ParsedWordList parseWordList(const QByteArray& content);
QByteArray headerLine();
QByteArray formatEntry(const store::DictEntry& entry);

} // namespace tools
