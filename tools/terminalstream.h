// TerminalStream: what a tool writes to standard output or standard error.
// Texts that come from outside (a file name, a message quoting one) have
// their control characters escaped, as look-up texts are, so that a name
// holding an escape sequence cannot drive the terminal; line breaks and tabs
// stay, for the tool's own lines.
#pragma once

#include "tools/wordlist.h"

#include <QString>
#include <QTextStream>
#include <cstdio>

namespace tools {

class TerminalStream {
public:
    explicit TerminalStream(FILE* file) : stream_(file) {}

    TerminalStream& operator<<(const QString& text) {
        stream_ << printableMessage(text);
        return *this;
    }
    template <typename T> TerminalStream& operator<<(const T& value) {
        stream_ << value;
        return *this;
    }

    // Writes out what is held; false when it could not be written (a full
    // disk, a pipe whose reader is gone: errno says which).
    bool flushed() {
        stream_.flush();
        return stream_.status() == QTextStream::Ok;
    }

    // The stream itself, for a writer that takes a QTextStream (its texts
    // are not escaped).
    QTextStream& stream() { return stream_; }

private:
    QTextStream stream_;
};

} // namespace tools
