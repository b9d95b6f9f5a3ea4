// ProtectedFiles: the files no writer of ours may write over: a dictionary,
// the companions SQLite keeps beside it, its upgrade backups and the
// temporary files made while it is copied, upgraded or built.
#pragma once

#include <QString>
#include <QStringList>

namespace store {

class ProtectedFiles {
public:
    // Protects the dictionary at path and every file that belongs to it.
    // Paths that are empty are ignored; a path may name a file not made yet.
    void addDictionary(const QString& path);

    // The dictionaries protected, as given.
    const QStringList& dictionaries() const { return dictionaries_; }

    // Empty when target may be written; else why not, in words a user
    // understands. target is judged where it leads: through symbolic links,
    // and by the file it is (a hard link to a dictionary is that dictionary).
    QString refusal(const QString& target) const;

    // Where a file name leads: the last component followed through symbolic
    // links (to a depth of 40), the folder made canonical when it exists.
    static QString finalPath(const QString& path);

private:
    QStringList dictionaries_;
};

} // namespace store
