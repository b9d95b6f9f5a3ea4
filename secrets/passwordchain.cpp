// PasswordChain: asks the password's sources in order.
#include "secrets/passwordchain.h"

#include "secrets/builtinpassword.h"
#include "secrets/environmentpassword.h"
#include "secrets/keyringpassword.h"

#include <QLoggingCategory>
#include <algorithm>

namespace secrets {

namespace {
// Info and above are on by default for this category, so the warnings from find show unless
// logging rules turn them off.
Q_LOGGING_CATEGORY(lcSecrets, "pelinart.secrets", QtInfoMsg)
} // namespace

// The order of appends is the order of asking; the built-in source is always found, so a source
// appended after it would never be reached by find.
PasswordChain PasswordChain::standard() {
    PasswordChain chain;
    chain.append(std::make_unique<EnvironmentPassword>());
    chain.append(std::make_unique<BuiltinPassword>());
    return chain;
}

PasswordChain PasswordChain::forDictionary(const QString& dictionaryPath,
                                           std::shared_ptr<Keyring> keyring) {
    PasswordChain chain;
    chain.append(std::make_unique<EnvironmentPassword>());
    chain.append(std::make_unique<KeyringPassword>(std::move(keyring), dictionaryPath));
    chain.append(std::make_unique<BuiltinPassword>());
    return chain;
}

PasswordChain& PasswordChain::append(std::unique_ptr<PasswordSource> source) {
    sources_.push_back(std::move(source));
    return *this;
}

// Inserts at the front, so of several prepended sources the last prepended is asked first.
PasswordChain& PasswordChain::prepend(std::unique_ptr<PasswordSource> source) {
    sources_.insert(sources_.begin(), std::move(source));
    return *this;
}

QStringList PasswordChain::sourceNames() const {
    QStringList names;
    for (const auto& source : sources_)
        names << source->name();
    return names;
}

// Stops at the first Found source; Absent is passed over silently, and Failed logs, adds a problem
// and goes on. Example: variable absent, one source failing, built-in found gives found true, the
// built-in's name and one problem.
ChainedPassword PasswordChain::find() const {
    ChainedPassword result;
    for (const auto& source : sources_) {
        PasswordLookup lookup = source->lookUp();
        switch (lookup.status) {
        case PasswordLookup::Status::Found:
            result.found = true;
            result.password = std::move(lookup.password);
            result.sourceName = source->name();
            return result;
        case PasswordLookup::Status::Failed:
            // Only the source and its problem: never a password.
            qCWarning(lcSecrets).noquote()
                << "cannot read the password from" << source->name() << "-" << lookup.problem;
            result.problems << source->name() + QStringLiteral(": ") + lookup.problem;
            break;
        case PasswordLookup::Status::Absent:
            break;
        }
    }
    // No source had one: found stays false and password empty, with whatever problems were
    // gathered.
    return result;
}

std::vector<ChainedPassword> PasswordChain::candidates() const {
    std::vector<ChainedPassword> found;
    for (const auto& source : sources_) {
        PasswordLookup lookup = source->lookUp();
        // A failed source is skipped here with no warning and no problem noted.
        if (lookup.status != PasswordLookup::Status::Found)
            continue;
        // Equal bytes from a later source are dropped, so the name kept is the first source's; a
        // variable set to the built-in password yields one candidate, named after the variable.
        const bool known = std::any_of(found.begin(), found.end(), [&](const ChainedPassword& c) {
            return c.password == lookup.password;
        });
        if (!known)
            found.push_back({true, std::move(lookup.password), source->name(), {}});
    }
    return found;
}

} // namespace secrets
