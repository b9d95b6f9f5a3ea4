// PasswordChain: the sources of the dictionary's password, asked in order;
// the first that has one wins. The program and its tools take the standard
// chain; a desktop keyring joins it as one more source.
#pragma once

#include "secrets/keyring.h"
#include "secrets/passwordsource.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace secrets {

// The answer of a whole chain.
struct ChainedPassword {
    bool found = false;
    QByteArray password;
    QString sourceName;   // the source that gave it, for messages
    QStringList problems; // sources asked before it that could not be read
};

class PasswordChain {
public:
    PasswordChain() = default;
    PasswordChain(PasswordChain&&) = default;
    PasswordChain& operator=(PasswordChain&&) = default;

    // PELINART_PASSWORD, then the built-in password.
    static PasswordChain standard();
    // The chain of one dictionary file: PELINART_PASSWORD, then the entry of
    // that file in the keyring, then the built-in password.
    static PasswordChain forDictionary(const QString& dictionaryPath,
                                       std::shared_ptr<Keyring> keyring);

    // Adds a source, asked after those already there.
    PasswordChain& append(std::unique_ptr<PasswordSource> source);
    // Adds a source, asked before those already there.
    PasswordChain& prepend(std::unique_ptr<PasswordSource> source);
    // The sources in the order they are asked.
    QStringList sourceNames() const;

    // Asks each source in turn. A source that fails is noted and the next one
    // asked; found is false only when no source has a password.
    ChainedPassword find() const;
    // Every password the sources have, in order and each once, to try one
    // after the other on a file that the first does not open.
    std::vector<ChainedPassword> candidates() const;

private:
    std::vector<std::unique_ptr<PasswordSource>> sources_;
};

} // namespace secrets
