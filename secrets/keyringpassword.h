// KeyringPassword: the password the user chose to keep in a keyring for one
// dictionary file. A keyring that is missing, locked or refuses has no
// password to give: the next source is asked.
#pragma once

#include "secrets/keyring.h"
#include "secrets/passwordsource.h"

#include <memory>

namespace secrets {

class KeyringPassword final : public PasswordSource {
public:
    KeyringPassword(std::shared_ptr<Keyring> keyring, const QString& dictionaryPath);

    QString name() const override;
    PasswordLookup lookUp() const override;

private:
    std::shared_ptr<Keyring> keyring_;
    QString key_;
};

} // namespace secrets
