// PasswordPrompt: how the program asks the user for the dictionary's
// password (a dialog in the program, a fake in tests).
#pragma once

#include <QByteArray>
#include <QString>

struct PasswordAnswer {
    bool given = false; // false: the user chose to quit
    QByteArray password;
    bool keep = false; // keep it in the keyring
};

class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // message says why the password is asked; keepOffered is false when
    // there is no keyring to keep it in.
    virtual PasswordAnswer ask(const QString& message, bool keepOffered) = 0;
};
