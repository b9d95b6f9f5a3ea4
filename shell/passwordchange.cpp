// PasswordChange: the store's change of password, then the keyring.
#include "shell/passwordchange.h"

#include "lookup/snapshotaside.h"
#include "store/dictionarystore.h"
#include "store/passwordtext.h"

PasswordChange::PasswordChange(store::DictionaryStore& store, secrets::Keyring& keyring,
                               QString dictionaryPath)
    : store_(store), keyring_(keyring), key_(secrets::Keyring::keyFor(dictionaryPath)) {}

bool PasswordChange::isKept() {
    return keyring_.read(key_).ok();
}

PasswordChange::Result PasswordChange::change(const QByteArray& first, const QByteArray& repeat,
                                              bool keep) {
    Result result;
    if (const QString refused = store::PasswordText::refusal(first); !refused.isEmpty()) {
        result.problem = refused;
        return result;
    }
    if (store::PasswordText::composed(first) != store::PasswordText::composed(repeat)) {
        result.problem = tr("The two passwords differ. Type the same password twice.");
        return result;
    }
    // The snapshot shared with the input method holds the user's entries in
    // the clear: it goes before the file takes a password of the user's own,
    // so that no moment (the program killed in between) leaves both. It is
    // written again afterwards if sharing stays on.
    lookup::SnapshotAside snapshot;
    std::string notRemoved;
    if (!snapshot.take(&notRemoved)) {
        result.problem = tr("The password was not changed; the dictionary keeps the old one. %1")
                             .arg(QString::fromStdString(notRemoved));
        return result;
    }
    const store::StatementResult changed = store_.changePassword(first);
    if (!changed.ok) {
        snapshot.putBack();
        result.problem = tr("The password was not changed; the dictionary keeps the old one. %1")
                             .arg(changed.detail);
        return result;
    }
    result.changed = true;
    QStringList notes;
    // The store keeps the password composed: so does the keyring.
    const secrets::KeyringResult kept =
        keep ? keyring_.write(key_, store::PasswordText::composed(first)) : keyring_.remove(key_);
    if (!kept.ok())
        notes << (keep ? tr("The new password could not be kept in the keyring (%1): Pelinart "
                            "will ask for it at its next start.")
                             .arg(kept.problem)
                       : tr("The keyring still holds the old password (%1): Pelinart will ask "
                            "for the new one at its next start.")
                             .arg(kept.problem));
    if (qEnvironmentVariableIsSet("PELINART_PASSWORD"))
        notes << tr("PELINART_PASSWORD still holds the old password: change it too.");
    result.note = notes.join(QLatin1Char(' '));
    return result;
}
