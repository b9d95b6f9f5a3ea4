// OutputFile: the one way a tool writes a file of its own (an export, the
// input method's data, a built dictionary). A regular file is written under a
// temporary name beside it and renamed over it only when complete, so an
// interrupted write leaves the old file; a pipe or a terminal-like device
// (a FIFO, /dev/null, /dev/stdout) is written through, never renamed over;
// anything else, and every file of a protected dictionary, is refused.
#pragma once

#include "store/protectedfiles.h"

#include <QByteArray>
#include <QString>

namespace store {

class OutputFile {
public:
    enum class Streams {
        WriteThrough, // a FIFO or a character device is opened and written
        Refuse,       // only a regular file will do (a database is written by name)
    };

    OutputFile(QString path, ProtectedFiles protectedFiles, Streams streams);
    ~OutputFile(); // an output not committed is dropped: the old file stays
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks the target and opens what will be written. False, with error()
    // set, when the target is refused or cannot be written; nothing is
    // written then.
    bool open();
    // Regular targets only: the temporary file's name, for a writer that
    // makes the file by name (a database). The file exists, empty, after
    // open(): remove it first if the writer must create it.
    const QString& temporaryPath() const { return temporary_; }
    bool isStream() const { return stream_; }

    // False, with error() set, when the bytes could not all be written.
    bool write(const QByteArray& bytes);
    // Makes the written file the target. False, with error() set, when it
    // could not (the old file, if any, stays as it was).
    bool commit();
    // Drops what was written; a regular target keeps its old contents.
    void cancel();

    // Why the last call failed, in words a user understands.
    const QString& error() const { return error_; }
    const QString& path() const { return path_; }

private:
    bool fail(const QString& why);
    void closeDescriptor();

    QString path_;
    QString final_; // where the path leads through symbolic links
    ProtectedFiles protected_;
    Streams streams_;
    QString temporary_;
    QString error_;
    int fd_ = -1;
    bool stream_ = false;
    bool failed_ = false;
    QByteArray pending_;
};

} // namespace store
