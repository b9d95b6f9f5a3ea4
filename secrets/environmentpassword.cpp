// EnvironmentPassword: reads the password from an environment variable.
#include "secrets/environmentpassword.h"

#include <QtGlobal>

namespace secrets {

EnvironmentPassword::EnvironmentPassword(QByteArray variable) : variable_(std::move(variable)) {}

// Messages name this source by the variable's own name.
QString EnvironmentPassword::name() const {
    return QString::fromLatin1(variable_);
}

PasswordLookup EnvironmentPassword::lookUp() const {
    // Asked apart from qgetenv, which returns an empty array both when the variable is unset and
    // when it is set to nothing.
    if (!qEnvironmentVariableIsSet(variable_.constData()))
        return PasswordLookup::absent();
    return PasswordLookup::found(qgetenv(variable_.constData()));
}

} // namespace secrets
