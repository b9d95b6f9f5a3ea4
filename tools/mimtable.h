// Reads the syllable → characters entries of an m17n input-method table
// (.mim), such as the Han and Nôm word tables.
#pragma once

#include <QList>
#include <QString>

namespace tools {

// One candidate of one entry: ("key" ("chars")) gives one MimEntry per
// character, ("key" ?c) and ("key" "text") one each, and a list of strings
// (("key" (("ab" "cd")))) one per string.
struct MimEntry {
    QString key;
    QString text;
    int line = 0; // 1-based
};

struct MalformedLine {
    int line = 0; // 1-based
    QString text; // the line as written, trimmed
    QString reason;
};

class MimTable {
public:
    // Reads a table file (UTF-8). False only when the file cannot be read;
    // malformed entries are collected in malformedLines() and skipped.
    bool load(const QString& path);

    // Reads table text as load() reads a file's content.
    void parse(const QString& text);

    const QList<MimEntry>& entries() const { return entries_; }
    const QList<MalformedLine>& malformedLines() const { return malformed_; }
    QString errorString() const { return error_; }

private:
    QList<MimEntry> entries_;
    QList<MalformedLine> malformed_;
    QString error_;
};

} // namespace tools
