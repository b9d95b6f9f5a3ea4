// PasswordText: what a dictionary's password may be. A password is typed
// again and again, in a terminal, a dialog or an environment variable, so it
// must be text every one of those can carry: valid UTF-8 without control
// characters (a NUL byte cannot be passed through any of them). Vietnamese
// input methods write marks composed or decomposed, so a new password is kept
// composed (NFC), and a password given is tried as typed, then composed.
#pragma once

#include <QByteArray>
#include <QString>

namespace store {

class PasswordText {
public:
    // Empty when password may become a dictionary's password; else why not,
    // in words a user understands.
    static QString refusal(const QByteArray& password);
    // The password with its marks composed (NFC); a password that is not
    // valid UTF-8 is returned as it is.
    static QByteArray composed(const QByteArray& password);
};

} // namespace store
