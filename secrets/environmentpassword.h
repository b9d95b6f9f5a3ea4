// EnvironmentPassword: the password set in PELINART_PASSWORD, for a
// dictionary made with a password of its own.
#pragma once

#include "secrets/passwordsource.h"

namespace secrets {

class EnvironmentPassword final : public PasswordSource {
public:
    // The variable asked, "PELINART_PASSWORD" unless a test names another.
    explicit EnvironmentPassword(QByteArray variable = QByteArrayLiteral("PELINART_PASSWORD"));

    QString name() const override;
    // Found when the variable is set, even to an empty value; absent otherwise.
    PasswordLookup lookUp() const override;

private:
    QByteArray variable_;
};

} // namespace secrets
