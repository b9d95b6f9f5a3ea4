// A keyring in memory for tests: entries in a map, or a keyring that is
// not there at all.
#pragma once

#include "secrets/keyring.h"

#include <QHash>

class FakeKeyring final : public secrets::Keyring {
public:
    QHash<QString, QByteArray> entries;
    bool available = true;
    int reads = 0;

    secrets::KeyringResult read(const QString& key) override {
        ++reads;
        if (!available)
            return secrets::KeyringResult::unavailable(QStringLiteral("There is no keyring."));
        const auto found = entries.constFind(key);
        if (found == entries.constEnd())
            return secrets::KeyringResult::noEntry();
        return secrets::KeyringResult::done(*found);
    }
    secrets::KeyringResult write(const QString& key, const QByteArray& password) override {
        if (!available)
            return secrets::KeyringResult::unavailable(QStringLiteral("There is no keyring."));
        entries.insert(key, password);
        return secrets::KeyringResult::done();
    }
    secrets::KeyringResult remove(const QString& key) override {
        if (!available)
            return secrets::KeyringResult::unavailable(QStringLiteral("There is no keyring."));
        entries.remove(key);
        return secrets::KeyringResult::done();
    }
};
