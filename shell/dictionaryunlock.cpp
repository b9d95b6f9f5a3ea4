// DictionaryUnlock: the passwords of the chain, then the user's, once.
#include "shell/dictionaryunlock.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcUnlock, "pelinart.shell.unlock", QtInfoMsg)
}

DictionaryUnlock::DictionaryUnlock(QString path, std::vector<secrets::ChainedPassword> candidates,
                                   secrets::Keyring& keyring, PasswordPrompt& prompt)
    : path_(std::move(path)), candidates_(std::move(candidates)), keyring_(keyring),
      prompt_(prompt) {}

QString DictionaryUnlock::question() {
    return tr("The dictionary did not open. Its password may be different from the one given, "
              "or the file may be damaged.");
}

// Tries the chain's passwords in order and keeps the first store that opens. A failure other than
// Unusable ends the search at once: the unopened store goes back as NotOpened, so its later use
// reports the cause. The user is asked only when every candidate gave Unusable, or straight away
// when the chain is empty.
DictionaryUnlock::Outcome DictionaryUnlock::open() {
    Outcome outcome;
    for (const secrets::ChainedPassword& candidate : candidates_) {
        // Each candidate gets a fresh store; one that fails is destroyed at the end of its
        // iteration.
        auto db = std::make_unique<store::DictionaryDb>(path_, candidate.password);
        const store::OpenResult opened = db->openDictionary();
        if (opened.ok) {
            qCDebug(lcUnlock).noquote() << "opened with" << candidate.sourceName;
            outcome.kind = Outcome::Kind::Opened;
            outcome.db = std::move(db);
            return outcome;
        }
        // Missing or in use: no password helps, and the store says why when used.
        if (opened.problem != store::OpenProblem::Unusable) {
            outcome.kind = Outcome::Kind::NotOpened;
            outcome.db = std::move(db);
            return outcome;
        }
    }

    // The same key serves for this read and for keeping the password below.
    const QString key = secrets::Keyring::keyFor(path_);
    // Only whether there is a keyring at all matters here, not what it holds.
    const bool keyringThere =
        keyring_.read(key).status != secrets::KeyringResult::Status::Unavailable;
    // The prompt is told whether a keyring exists; answer.keep is acted on only once this password
    // has opened the file.
    const PasswordAnswer answer = prompt_.ask(question(), keyringThere);
    if (!answer.given) {
        outcome.kind = Outcome::Kind::Cancelled;
        return outcome;
    }
    auto db = std::make_unique<store::DictionaryDb>(path_, answer.password);
    const store::OpenResult opened = db->openDictionary();
    // A wrong answer is final: there is no second prompt, the store is dropped, and the message
    // names the path.
    if (!opened.ok) {
        outcome.kind = Outcome::Kind::Wrong;
        outcome.message = tr("The dictionary did not open with that password either: the "
                             "password may be wrong, or the file may be damaged (%1). Pelinart "
                             "ends now.")
                              .arg(path_);
        return outcome;
    }
    outcome.kind = Outcome::Kind::Opened;
    outcome.db = std::move(db);
    // Keeping follows a successful open, so a password that did not open the file is never
    // written. A failed write leaves the outcome Opened and is only reported in keepProblem.
    if (answer.keep) {
        const secrets::KeyringResult kept = keyring_.write(key, answer.password);
        if (!kept.ok())
            outcome.keepProblem =
                tr("The password could not be kept in the keyring: %1").arg(kept.problem);
    }
    return outcome;
}
