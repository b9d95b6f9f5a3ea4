// DictionaryUpgrade: brings the user's copy of the dictionary up to date when
// a newer program brings a newer bundled dictionary (a higher user_version).
// The new copy is the bundled dictionary plus what is the user's own: the
// entries the bundled data does not hold and the characters the user picked.
// Nothing is lost: the old copy is backed up beside it first, and the new one
// is written under a temporary name and takes the copy's name only complete.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace store {

// What preparing the user's copy did, for the caller to log or show.
struct UpgradeResult {
    enum class Outcome {
        NothingToDo,   // not the user's copy, or already as new as the bundled one
        Copied,        // the user's copy was just made from the bundled one
        Upgraded,      // brought up to date; the old copy is kept as `backup`
        UpgradeFailed, // the copy was left as it was and still works
        CopyFailed,    // there is no user's copy: opening the dictionary will fail
    };
    Outcome outcome = Outcome::NothingToDo;
    // What happened, in words a user understands; empty for NothingToDo.
    QString message;
    // The old copy, saved before the upgrade (Upgraded only).
    QString backup;
    // The format of the user's copy before, and of the bundled dictionary.
    int fromVersion = 0;
    int toVersion = 0;

    bool failed() const {
        return outcome == Outcome::UpgradeFailed || outcome == Outcome::CopyFailed;
    }
};

// What an earlier start learned of the bundled dictionary: its format, and
// the file it was read from (size, time, inode), so that an unchanged
// bundled dictionary is not opened (a key derivation) at every start.
struct BundledMemo {
    QString stamp;    // empty: nothing known yet
    int version = -1; // the bundled dictionary's user_version
};

class DictionaryUpgrade {
public:
    // userCopy opens with `password`, the bundled dictionary with
    // `bundledPassword`; the upgraded copy keeps `password`.
    DictionaryUpgrade(QString userCopy, QString bundled, QByteArray password,
                      QByteArray bundledPassword);

    // Called when the new file is complete, right before it takes the copy's
    // name; returning false stops the upgrade there, as a crash or a full disk
    // would (the tests use it).
    void setBeforeReplace(std::function<bool()> check) { beforeReplace_ = std::move(check); }
    // Takes the bundled dictionary's format from memo while its file is the
    // same, and notes it there when it had to be read.
    void setBundledMemo(BundledMemo* memo) { memo_ = memo; }

    // Upgrades the copy when its user_version is lower than the bundled
    // dictionary's. Every handle on either file is closed on return, so the
    // copy can be opened exclusively right after.
    UpgradeResult run();

    // The name of the backup of a copy of format `version`: <copy>.v<version>.bak.
    static QString backupName(const QString& userCopy, int version);

private:
    // One try; `again` when another start replaced the copy meanwhile.
    UpgradeResult attempt(bool& again);

    QString userCopy_;
    QString bundled_;
    QByteArray password_;
    QByteArray bundledPassword_;
    std::function<bool()> beforeReplace_;
    BundledMemo* memo_ = nullptr;
};

} // namespace store
