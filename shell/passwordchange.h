// PasswordChange: gives the open dictionary a new password while the program
// holds it, and keeps the keyring's entry for the file in step with it.
#pragma once

#include "secrets/keyring.h"

#include <QCoreApplication>
#include <QString>

namespace store {
class DictionaryStore;
}

class PasswordChange {
    Q_DECLARE_TR_FUNCTIONS(PasswordChange)

public:
    struct Result {
        bool changed = false;
        QString problem; // why nothing changed, in words a user understands
        QString note;    // the password changed, but the user should know this
    };

    PasswordChange(store::DictionaryStore& store, secrets::Keyring& keyring,
                   QString dictionaryPath);

    // Whether the keyring holds a password for the dictionary now.
    bool isKept();

    // first and repeat are the two times the user typed it; keep: have the
    // keyring hold it (else an entry kept before is removed, as it would be
    // the old password).
    Result change(const QByteArray& first, const QByteArray& repeat, bool keep);

private:
    store::DictionaryStore& store_;
    secrets::Keyring& keyring_;
    QString key_;
};
