// Dictionary entries as UTF-8 tab-separated text: a header line
// "viet<TAB>han<TAB>nghia", then one entry a line. A tab, a line break or a
// backslash inside a value is written as \t, \n or \\.
//
// The user's learned choices may follow in a section of their own: a line
// "[picks]", a header "viet<TAB>han<TAB>count", then one choice a line. No
// entry can be read as "[picks]" (an entry has two or three fields), so lists
// written without the section read as before.
#pragma once

#include "store/dictionarystore.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

class QIODevice;

namespace tools {

struct WordListProblem {
    int line = 0;
    QString what;
};

struct ParsedWordList {
    std::vector<store::DictEntry> entries;
    std::vector<store::Pick> picks;
    std::vector<WordListProblem> problems; // nothing is to be imported when not empty
    bool stoppedEarly = false;             // too many problems: the rest was not read
    bool stoppedAtLimit = false;           // an over-long line or too many lines ended the reading
};

struct WordListLimits {
    // A longer line is a problem that ends the reading: nothing is imported
    // anyway, and input that never ends (/dev/zero) is one endless line.
    qsizetype maxLineBytes = 64 * 1024;
    // Reading ends after this many lines: a list is the dictionary's entries
    // and choices, and input that never ends must not fill the memory.
    int maxLines = 2'000'000;
    // Reading ends past this many bytes, so that memory stays bounded (the
    // list is held whole until it is imported, at 2 to 4 times its size); the
    // bundled dictionary exported with every meaning is about 3 MB.
    qint64 maxBytes = 64 * 1024 * 1024;
    int maxProblems = 100; // reading stops after this many
};

// Reads a list line by line from a file, a pipe or standard input.
ParsedWordList readWordList(QIODevice& input, const WordListLimits& limits = {});
ParsedWordList parseWordList(const QByteArray& content);

QByteArray headerLine();
QByteArray formatEntry(const store::DictEntry& entry);
QByteArray picksHeader();
QByteArray formatPick(const store::Pick& pick);
// The learned choices as the section after the entries, sorted by reading and
// character so that two exports compare; empty when there are none.
QByteArray formatPicks(std::vector<store::Pick> picks);

// The code point of the first control character in text (C0 and C1, DEL,
// but not TAB), or -1 when there is none.
int firstControl(const QString& text);
// text with every control character (TAB and line breaks included) written
// as \uXXXX, so that printing it cannot move the cursor or change colours.
QString printable(const QString& text);
// The same, but line breaks and tabs stay: for messages of several lines.
QString printableMessage(const QString& text);

} // namespace tools
