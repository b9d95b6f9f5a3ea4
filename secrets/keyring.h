// Keyring: where the user's own dictionary password may be kept between
// runs, one entry per dictionary file. The desktop's keyring is one
// implementation (SystemKeyring); tests use their own.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

namespace secrets {

// What a keyring answered. A problem is written for the user and never
// contains the password.
struct KeyringResult {
    enum class Status {
        Done,        // read, written or removed; `password` holds what was read
        NoEntry,     // nothing kept under that key
        Unavailable, // no keyring, locked, refused or too slow: `problem` says which
    };
    Status status = Status::NoEntry;
    QByteArray password;
    QString problem;

    bool ok() const { return status == Status::Done; }
    static KeyringResult done(QByteArray password = {}) {
        return {Status::Done, std::move(password), {}};
    }
    static KeyringResult noEntry() { return {}; }
    static KeyringResult unavailable(QString problem) {
        return {Status::Unavailable, {}, std::move(problem)};
    }
};

class Keyring {
public:
    virtual ~Keyring() = default;

    virtual KeyringResult read(const QString& key) = 0;
    virtual KeyringResult write(const QString& key, const QByteArray& password) = 0;
    // Removing an entry that is not there is Done.
    virtual KeyringResult remove(const QString& key) = 0;

    // The entry of a dictionary file: its canonical path, so that the same
    // file reached through a link or a relative name finds the same entry.
    static QString keyFor(const QString& dictionaryPath);
};

} // namespace secrets
