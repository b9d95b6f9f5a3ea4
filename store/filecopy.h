// FileCopy: whole-file copies made under a temporary name and renamed into
// place, so that a crash leaves either the whole file or none.
#pragma once

#include <QString>

class QFile;

namespace store {

class FileCopy {
public:
    enum class Outcome {
        Copied,
        TargetExists, // nothing written: a file of that name is already there
        Failed,
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error; // what went wrong (Failed only)
    };

    // Copies source to target; an existing target is never replaced.
    static Result copyOnce(const QString& source, const QString& target);
    // The same from a file already open for reading, read from its start. The
    // caller keeps it open: closing a descriptor of a file would drop the
    // locks SQLite holds on it in this process.
    static Result copyOnce(QFile& source, const QString& target);
    // Gives `from` the name `to`, replacing what is there, and makes the new
    // name durable. An empty text on success, else what went wrong.
    static QString replace(const QString& from, const QString& to);
    // Writes the folder that holds path, so that a rename within it is
    // durable.
    static void syncFolderOf(const QString& path);
};

} // namespace store
