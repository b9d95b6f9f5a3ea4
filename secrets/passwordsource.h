// PasswordSource: one place the dictionary's password may come from (the
// environment, the built-in default, later the desktop keyring). Sources are
// asked in order by a PasswordChain; none of them knows about the others.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

namespace secrets {

// What one source answered. A problem is written for the user and never
// contains the password.
struct PasswordLookup {
    enum class Status {
        Found,  // `password` holds the password
        Absent, // this source has none: ask the next one
        Failed, // this source could not be read: `problem` says why
    };
    Status status = Status::Absent;
    QByteArray password;
    QString problem;

    static PasswordLookup found(QByteArray password) {
        return {Status::Found, std::move(password), {}};
    }
    static PasswordLookup absent() { return {}; }
    static PasswordLookup failed(QString problem) {
        return {Status::Failed, {}, std::move(problem)};
    }
};

class PasswordSource {
public:
    virtual ~PasswordSource() = default;

    // Where the password comes from, in words for messages ("PELINART_PASSWORD").
    virtual QString name() const = 0;
    virtual PasswordLookup lookUp() const = 0;
};

} // namespace secrets
