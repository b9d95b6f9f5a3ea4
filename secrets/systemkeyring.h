// SystemKeyring: the desktop's keyring (the Secret Service on Linux) through
// QtKeychain, under the service name "pelinart".
#pragma once

#include "secrets/keyring.h"

#include <chrono>

namespace secrets {

class SystemKeyring final : public Keyring {
public:
    // The keyring answers asynchronously: each call waits in a local event
    // loop at most `timeout` (a locked keyring may ask the user to unlock it).
    explicit SystemKeyring(std::chrono::milliseconds timeout = std::chrono::seconds(20),
                           QString service = QStringLiteral("pelinart"));

    KeyringResult read(const QString& key) override;
    KeyringResult write(const QString& key, const QByteArray& password) override;
    KeyringResult remove(const QString& key) override;

private:
    std::chrono::milliseconds timeout_;
    QString service_;
};

} // namespace secrets
