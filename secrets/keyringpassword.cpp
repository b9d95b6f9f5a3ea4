// KeyringPassword: one keyring entry as a source of the password.
#include "secrets/keyringpassword.h"

namespace secrets {

KeyringPassword::KeyringPassword(std::shared_ptr<Keyring> keyring, const QString& dictionaryPath)
    : keyring_(std::move(keyring)), key_(Keyring::keyFor(dictionaryPath)) {}

QString KeyringPassword::name() const {
    return QStringLiteral("the keyring");
}

PasswordLookup KeyringPassword::lookUp() const {
    KeyringResult read = keyring_->read(key_);
    // Unavailable is no entry too: a keyring never stops the program.
    if (read.status != KeyringResult::Status::Done || read.password.isEmpty())
        return PasswordLookup::absent();
    return PasswordLookup::found(std::move(read.password));
}

} // namespace secrets
