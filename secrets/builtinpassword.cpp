// BuiltinPassword: the bundled dictionary's password.
#include "secrets/builtinpassword.h"

namespace secrets {

// Never absent or failed, so any chain that reaches this source ends with a password, and sources
// after it go unasked.
QByteArray BuiltinPassword::value() {
    return QByteArrayLiteral("Rt5#Wq2%Lm9!Zp4$Vx7&");
}

QString BuiltinPassword::name() const {
    return QStringLiteral("the built-in password");
}

PasswordLookup BuiltinPassword::lookUp() const {
    return PasswordLookup::found(value());
}

} // namespace secrets
