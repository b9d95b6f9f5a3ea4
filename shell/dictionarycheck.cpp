/*
 * Decides whether SQLite's quick integrity check is due for the dictionary file and what, if
 * anything, to tell the user. A stamp of the file's absolute path, size and modification time is
 * kept in QSettings after a sound check; run compares the current stamp with it and skips the
 * check when they match. A damaged verdict removes the stamp so later runs check again, and told_
 * lets only the first damaged result of one object carry a message.
 */
#include "shell/dictionarycheck.h"

#include "store/dictionarydb.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

namespace {

// What identifies the file as checked: where it is, its size and its time.
QString stampOf(const QString& path) {
    // A missing file gives an empty stamp; otherwise, for example, "/d/dict.db|4096|12345" for
    // path, size in bytes and modification time in milliseconds.
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return QStringLiteral("%1|%2|%3")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

const QString stampKey = QStringLiteral("dictionary/lastCleanCheck");

} // namespace

DictionaryCheck::DictionaryCheck(QSettings& settings, QString userCopy)
    : settings_(settings), userCopy_(std::move(userCopy)) {}

DictionaryCheck::Result DictionaryCheck::run(store::DictionaryDb& dictionary) {
    const QString before = stampOf(dictionary.path());
    if (before.isEmpty())
        return {};
    if (settings_.value(stampKey).toString() == before)
        return {Outcome::Unchanged, {}};
    // A failed open, like a check that was not done, returns the default NotChecked result with no
    // message.
    if (!dictionary.openDictionary().ok)
        return {};
    const store::IntegrityResult checked =
        dictionary.checkIntegrity(store::DictionaryDb::CheckDepth::Quick);
    switch (checked.verdict) {
    case store::IntegrityResult::Verdict::NotChecked:
        return {};
    case store::IntegrityResult::Verdict::Sound:
        // Stamped after the open, which may have given the file a table.
        settings_.setValue(stampKey, stampOf(dictionary.path()));
        return {Outcome::Sound, {}};
    case store::IntegrityResult::Verdict::Damaged:
        break;
    }
    // Forgotten so that the next run checks the file again even if it is unchanged.
    settings_.remove(stampKey);
    if (told_)
        return {Outcome::Damaged, {}};
    told_ = true;
    // What SQLite found, page by page, is in the store's log, not in the box.
    return {Outcome::Damaged, damagedMessage(dictionary.path())};
}

QString DictionaryCheck::damagedMessage(const QString& path) const {
    QString text =
        tr("The dictionary file %1 is damaged: parts of it can no longer be read.").arg(path) +
        QStringLiteral("\n\n") +
        tr("Quit Pelinart, then save what can still be read into a list with:\n"
           "    pelinart-dict export --salvage FILE");
    if (!userCopy_.isEmpty())
        text += QStringLiteral("\n\n") +
                tr("Deleting your copy of the dictionary (%1) brings back the bundled one at the "
                   "next start. Your own entries and learned choices go with it unless you "
                   "exported them first; pelinart-dict import FILE brings them back.")
                    .arg(userCopy_);
    return text;
}
