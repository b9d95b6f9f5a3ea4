// DictionaryUnlock: opens the dictionary with the first password of the
// chain that opens it; when none does, asks the user once, and keeps the
// password given in the keyring when asked to.
#pragma once

#include "secrets/keyring.h"
#include "secrets/passwordchain.h"
#include "shell/passwordprompt.h"
#include "store/dictionarydb.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

class DictionaryUnlock {
    Q_DECLARE_TR_FUNCTIONS(DictionaryUnlock)

public:
    struct Outcome {
        enum class Kind {
            Opened,    // `db` is open
            NotOpened, // it failed for another reason than the password (missing,
                       // in use): `db` is left to say why when it is used
            Wrong,     // the password given did not open it either: `message`
            Cancelled, // the user chose to quit
        };
        Kind kind = Kind::NotOpened;
        std::unique_ptr<store::DictionaryDb> db;
        QString message;     // for Wrong: what the user is told before the end
        QString keepProblem; // set when the password could not be kept
    };

    DictionaryUnlock(QString path, std::vector<secrets::ChainedPassword> candidates,
                     secrets::Keyring& keyring, PasswordPrompt& prompt);

    Outcome open();

    // What the prompt says: a wrong password and a damaged file look the same.
    static QString question();

private:
    QString path_;
    std::vector<secrets::ChainedPassword> candidates_;
    secrets::Keyring& keyring_;
    PasswordPrompt& prompt_;
};
