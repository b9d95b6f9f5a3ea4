// BuiltinPassword: the password every bundled dictionary is made with, the
// last source asked, so that a dictionary always has a password to try.
#pragma once

#include "secrets/passwordsource.h"

namespace secrets {

class BuiltinPassword final : public PasswordSource {
public:
    // The password itself, for the tools and tests that make dictionaries.
    static QByteArray value();

    QString name() const override;
    // Always found.
    PasswordLookup lookUp() const override;
};

} // namespace secrets
