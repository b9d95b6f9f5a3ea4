// DictionaryUpgrade: the bundled dictionary with the user's own rows put in,
// replacing an older user's copy in one rename.
#include "store/dictionaryupgrade.h"

#include "store/dictionarystore.h"
#include "store/filecopy.h"
#include "store/sql.h"
#include "store/sqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <sys/stat.h>
#include <vector>

namespace store {

namespace {

Q_LOGGING_CATEGORY(lcUpgrade, "pelinart.store.upgrade", QtInfoMsg)

// How a file failed, said of its subject ("your dictionary …").
QString predicate(int code) {
    switch (code & 0xff) {
    case SQLITE_READONLY:
        return QCoreApplication::translate("DictionaryUpgrade",
                                           "cannot be written (it is read-only)");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate("DictionaryUpgrade", "is in use by another program");
    case SQLITE_FULL:
        return QCoreApplication::translate("DictionaryUpgrade",
                                           "cannot be written: the disk is full");
    case SQLITE_IOERR:
        return QCoreApplication::translate("DictionaryUpgrade", "could not be read or written");
    case SQLITE_CORRUPT:
        return QCoreApplication::translate("DictionaryUpgrade", "is damaged");
    case SQLITE_NOTADB:
        return QCoreApplication::translate("DictionaryUpgrade",
                                           "is not a dictionary, or its password is wrong");
    case SQLITE_CANTOPEN:
        return QCoreApplication::translate("DictionaryUpgrade", "cannot be opened");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QCoreApplication::translate("DictionaryUpgrade",
                                           "cannot be reached: access was refused");
    default:
        return QCoreApplication::translate("DictionaryUpgrade", "reported error %1").arg(code);
    }
}

// The subjects of the messages, in the current language.
QString yourDictionary() {
    return QCoreApplication::translate("DictionaryUpgrade", "your dictionary");
}
QString bundledDictionary() {
    return QCoreApplication::translate("DictionaryUpgrade",
                                       "the dictionary that comes with the program");
}
QString newDictionary() {
    return QCoreApplication::translate("DictionaryUpgrade", "the new dictionary file");
}

// Opens an encrypted dictionary file and checks that it is one (SQLCipher
// only checks the key at the first statement). On failure `why` says so.
// `code` gets the SQLite result that stopped it.
SqliteHandle openDictionaryFile(const QString& path, const QByteArray& key, bool readOnly,
                                const QString& subject, QString& why, int* code = nullptr) {
    const QByteArray nativePath = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    sqlite3* raw = nullptr;
    // No create flag: a missing file is never left behind as an empty one.
    int rc = sqlite3_open_v2(
        nativePath.constData(), &raw,
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteHandle db(raw);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db.get(), key.constData(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) {
        why = subject + QLatin1Char(' ') + predicate(rc);
        return {};
    }
    Statement check(db.get(), sql::countTables);
    rc = check.isValid() ? check.step() : check.prepareError();
    if (rc != SQLITE_ROW) {
        why = subject + QLatin1Char(' ') + predicate(rc);
        if (code)
            *code = rc;
        return {};
    }
    if (sqlite3_column_int(check.get(), 0) != 4) {
        why = subject + QLatin1Char(' ') +
              QCoreApplication::translate("DictionaryUpgrade", "is not a dictionary");
        return {};
    }
    return db;
}

// The file's format; -1 with `why` set when it cannot be read.
int userVersion(sqlite3* db, const QString& subject, QString& why) {
    Statement read(db, sql::upgradeUserVersion);
    const int rc = read.isValid() ? read.step() : read.prepareError();
    if (rc != SQLITE_ROW) {
        why = subject + QLatin1Char(' ') + predicate(rc);
        return -1;
    }
    return sqlite3_column_int(read.get(), 0);
}

// Every page readable and every index in step with its table.
bool isSound(sqlite3* db) {
    Statement check(db, sql::upgradeQuickCheck);
    return check.isValid() && check.step() == SQLITE_ROW && check.text(0) == QLatin1String("ok") &&
           check.step() == SQLITE_DONE;
}

bool sameFile(const QString& path, const struct stat& known) {
    struct stat now {};
    return ::stat(QFile::encodeName(path).constData(), &now) == 0 && now.st_dev == known.st_dev &&
           now.st_ino == known.st_ino;
}

// Whether the file has a table of that name; rc is set when it cannot tell.
bool hasTable(sqlite3* db, const char* name, int& rc) {
    Statement has(db, sql::upgradeHasTable);
    rc = has.isValid() && has.bind(1, QString::fromLatin1(name)) ? has.step() : SQLITE_ERROR;
    if (rc != SQLITE_ROW)
        return false;
    rc = SQLITE_OK;
    return sqlite3_column_int(has.get(), 0) > 0;
}

// Copies the user's own rows into the new file, inside one transaction of the
// caller: the entries the bundled data does not hold (same reading, character
// and meaning), the deletions of bundled entries the copy recorded, then the
// picks and when each was last made. False with `why` set on failure.
bool carryOverUserRows(sqlite3* from, sqlite3* to, int& entries, int& picks, QString& why) {
    const auto failed = [&](sqlite3* db, const QString& subject) {
        why = subject + QLatin1Char(' ') + predicate(sqlite3_extended_errcode(db));
        return false;
    };

    std::vector<DictEntry> own;
    {
        Statement all(from, sql::selectAllEntries);
        Statement held(to, sql::entryExists);
        if (!all.isValid())
            return failed(from, yourDictionary());
        if (!held.isValid())
            return failed(to, newDictionary());
        int rc;
        while ((rc = all.step()) == SQLITE_ROW) {
            DictEntry entry{all.text(0), all.text(1), all.text(2)};
            held.reset();
            held.bind(1, entry.viet);
            held.bind(2, entry.han);
            held.bind(3, entry.nghia);
            const int found = held.step();
            if (found == SQLITE_DONE)
                own.push_back(std::move(entry));
            else if (found != SQLITE_ROW)
                return failed(to, newDictionary());
        }
        if (rc != SQLITE_DONE)
            return failed(from, yourDictionary());
    }
    {
        // Checked against the bundled rows only, before any is added: an entry
        // the user has twice stays twice.
        Statement insert(to, sql::insertEntry);
        if (!insert.isValid())
            return failed(to, newDictionary());
        for (const DictEntry& entry : own) {
            insert.reset();
            insert.bind(1, entry.viet);
            insert.bind(2, entry.han);
            insert.bind(3, entry.nghia);
            if (insert.step() != SQLITE_DONE)
                return failed(to, newDictionary());
        }
    }
    entries = static_cast<int>(own.size());

    // The bundled entries the user deleted stay deleted, where the old copy
    // kept a record of them (an older one cannot tell them from entries the
    // bundled data gained since: those come back as before).
    int rc = SQLITE_OK;
    if (hasTable(from, "deleted_entries", rc)) {
        Statement select(from, sql::queryDeletedEntries);
        Statement remove(to, sql::deleteEntryPair);
        if (!select.isValid())
            return failed(from, yourDictionary());
        if (!remove.isValid())
            return failed(to, newDictionary());
        while ((rc = select.step()) == SQLITE_ROW) {
            remove.reset();
            remove.bind(1, select.text(0));
            remove.bind(2, select.text(1));
            if (remove.step() != SQLITE_DONE)
                return failed(to, newDictionary());
        }
        if (rc != SQLITE_DONE)
            return failed(from, yourDictionary());
    } else if (rc != SQLITE_OK) {
        return failed(from, yourDictionary());
    }

    picks = 0;
    if (!hasTable(from, "picks", rc))
        return rc == SQLITE_OK || failed(from, yourDictionary());
    if (!execute(to, sql::createPicks) || !execute(to, sql::createLastPicks))
        return failed(to, newDictionary());
    // Values go over as they are stored, types included.
    const auto copyRows = [&](const char* query, const char* save, int columns, int* count) {
        Statement select(from, query);
        Statement insert(to, save);
        if (!select.isValid())
            return failed(from, yourDictionary());
        if (!insert.isValid())
            return failed(to, newDictionary());
        int step;
        while ((step = select.step()) == SQLITE_ROW) {
            insert.reset();
            for (int column = 0; column < columns; ++column)
                sqlite3_bind_value(insert.get(), column + 1,
                                   sqlite3_column_value(select.get(), column));
            if (insert.step() != SQLITE_DONE)
                return failed(to, newDictionary());
            if (count)
                ++*count;
        }
        return step == SQLITE_DONE || failed(from, yourDictionary());
    };
    if (!copyRows(sql::queryPicks, sql::savePick, 3, &picks))
        return false;
    if (hasTable(from, "last_picks", rc))
        return copyRows(sql::queryLastPicks, sql::saveLastPick, 3, nullptr);
    return rc == SQLITE_OK || failed(from, yourDictionary());
}

// Puts the user's rows into the new file (the bundled dictionary's copy) and
// gives it the user's password. Every handle on it is closed on return.
// Empty on success, else why not.
QString fillNewFile(const QString& path, sqlite3* user, const QByteArray& bundledPassword,
                    const QByteArray& password, int& entries, int& picks) {
    QString why;
    SqliteHandle fresh = openDictionaryFile(path, bundledPassword, false, newDictionary(), why);
    if (!fresh)
        return why;
    const auto failed = [&](int code) {
        return newDictionary() + QLatin1Char(' ') + predicate(code);
    };
    if (password != bundledPassword) {
        const int rc =
            sqlite3_rekey(fresh.get(), password.constData(), static_cast<int>(password.size()));
        if (rc != SQLITE_OK)
            return failed(rc);
    }
    if (!execute(fresh.get(), sql::upgradeBegin))
        return failed(sqlite3_extended_errcode(fresh.get()));
    if (!carryOverUserRows(user, fresh.get(), entries, picks, why))
        return why; // closing the connection rolls back
    if (!execute(fresh.get(), sql::upgradeCommit))
        return failed(sqlite3_extended_errcode(fresh.get()));
    return {};
}

} // namespace

DictionaryUpgrade::DictionaryUpgrade(QString userCopy, QString bundled, QByteArray password,
                                     QByteArray bundledPassword)
    : userCopy_(std::move(userCopy)), bundled_(std::move(bundled)), password_(std::move(password)),
      bundledPassword_(std::move(bundledPassword)) {}

namespace {

// The bundled file as it is now: path, size, modification time and inode;
// empty when it cannot be read.
QString bundledStamp(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return QString();
    return QStringLiteral("%1|%2|%3.%4|%5")
        .arg(path)
        .arg(qint64(file.st_size))
        .arg(qint64(file.st_mtim.tv_sec))
        .arg(qint64(file.st_mtim.tv_nsec))
        .arg(quint64(file.st_ino));
}

} // namespace

QString DictionaryUpgrade::backupName(const QString& userCopy, int version) {
    return userCopy + QStringLiteral(".v%1.bak").arg(version);
}

UpgradeResult DictionaryUpgrade::run() {
    // A second try only when another start replaced the copy meanwhile.
    bool again = false;
    UpgradeResult result = attempt(again);
    if (again)
        result = attempt(again);
    switch (result.outcome) {
    case UpgradeResult::Outcome::Upgraded:
        qCInfo(lcUpgrade).noquote()
            << "upgraded" << userCopy_ << "from format" << result.fromVersion << "to"
            << result.toVersion << "; the old copy is" << result.backup;
        break;
    case UpgradeResult::Outcome::UpgradeFailed:
        qCWarning(lcUpgrade).noquote() << "cannot upgrade" << userCopy_ << ":" << result.message;
        break;
    default:
        break;
    }
    return result;
}

UpgradeResult DictionaryUpgrade::attempt(bool& again) {
    again = false;
    UpgradeResult result;
    const auto fail = [&](const QString& why) {
        result.outcome = UpgradeResult::Outcome::UpgradeFailed;
        result.backup.clear();
        result.message =
            QCoreApplication::translate("DictionaryUpgrade",
                                        "Your dictionary could not be brought up to date: %1. It "
                                        "was left as it was and still works; the update will be "
                                        "tried again at the next start.")
                .arg(why);
        return result;
    };

    struct stat copyFile {};
    if (::stat(QFile::encodeName(userCopy_).constData(), &copyFile) != 0)
        return result; // no copy yet: the bundled dictionary is copied whole
    if (!QFileInfo::exists(bundled_)) {
        qCDebug(lcUpgrade).noquote() << "no bundled dictionary at" << bundled_;
        return result;
    }

    QString why;
    const QString stamp = bundledStamp(bundled_);
    if (memo_ && !stamp.isEmpty() && memo_->stamp == stamp && memo_->version >= 0) {
        result.toVersion = memo_->version;
    } else {
        SqliteHandle bundled =
            openDictionaryFile(bundled_, bundledPassword_, true, bundledDictionary(), why);
        if (!bundled)
            return fail(why);
        result.toVersion = userVersion(bundled.get(), bundledDictionary(), why);
        if (result.toVersion < 0)
            return fail(why);
        if (memo_ && !stamp.isEmpty())
            *memo_ = {stamp, result.toVersion};
    }
    // A change cut short left its journal: opened here, the copy would have
    // it played back without a word. The open that follows undoes it and
    // says so; the copy is checked at the next start.
    const QFileInfo journal(userCopy_ + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() > 0) {
        qCDebug(lcUpgrade).noquote() << userCopy_ << "has a journal: not checked now";
        return result;
    }
    int code = SQLITE_OK;
    SqliteHandle user =
        openDictionaryFile(userCopy_, password_, false, yourDictionary(), why, &code);
    if (!user) {
        // A running program holds it (and checked it when it started), or it
        // does not open with this password, or cannot be read: the open that
        // follows says which, in its own words.
        qCDebug(lcUpgrade).noquote() << userCopy_ << "not checked now:" << why;
        return result;
    }
    result.fromVersion = userVersion(user.get(), yourDictionary(), why);
    if (result.fromVersion < 0)
        return fail(why);
    if (result.fromVersion >= result.toVersion)
        return result;
    if (sqlite3_db_readonly(user.get(), "main") == 1)
        return fail(yourDictionary() + QLatin1Char(' ') + predicate(SQLITE_READONLY));

    // From here on no other connection reads or changes the old copy, so
    // nothing written to it can be missed. A running program lets others
    // read its copy but not take it: it is left for the next start.
    if (!execute(user.get(), sql::upgradeBeginExclusive)) {
        const int held = sqlite3_extended_errcode(user.get()) & 0xff;
        if (held == SQLITE_BUSY || held == SQLITE_LOCKED) {
            qCDebug(lcUpgrade).noquote() << userCopy_ << "is in use: not upgraded now";
            return result;
        }
        return fail(yourDictionary() + QLatin1Char(' ') +
                    predicate(sqlite3_extended_errcode(user.get())));
    }
    if (!sameFile(userCopy_, copyFile)) {
        again = true;
        return result;
    }

    // Temporary files of an upgrade that crashed (its backup half-made, its
    // new file unfinished): an upgrade running now would hold this lock.
    const QFileInfo copyInfo(userCopy_);
    QDir folder = copyInfo.dir();
    const QString temporaryPrefix = copyInfo.fileName() + QStringLiteral(".upgrade-");
    const QStringList stalePatterns{temporaryPrefix + QLatin1Char('*'),
                                    copyInfo.fileName() + QStringLiteral(".v*.bak.part-*")};
    for (const QString& stale : folder.entryList(stalePatterns, QDir::Files | QDir::Hidden))
        folder.remove(stale);

    // Kept open until the connection is closed: closing a descriptor of the
    // file would drop the lock this process holds through SQLite.
    QFile held(userCopy_);
    if (!held.open(QIODevice::ReadOnly))
        return fail(yourDictionary() + QLatin1Char(' ') +
                    QCoreApplication::translate("DictionaryUpgrade", "cannot be read"));

    // One backup of the format being left: an earlier upgrade from it that
    // was interrupted made one of the same copy, which a fresh one replaces
    // (the copy may have changed since), so repeated tries never pile up.
    const QString backup = backupName(userCopy_, result.fromVersion);
    const QString freshBackup =
        backup + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(freshBackup);
    FileCopy::Result copied = FileCopy::copyOnce(held, freshBackup);
    if (copied.outcome == FileCopy::Outcome::Copied) {
        if (const QString replaced = FileCopy::replace(freshBackup, backup); !replaced.isEmpty()) {
            QFile::remove(freshBackup);
            copied = {FileCopy::Outcome::Failed, replaced};
        }
    }
    if (copied.outcome != FileCopy::Outcome::Copied) {
        qCWarning(lcUpgrade).noquote() << copied.error;
        return fail(
            QCoreApplication::translate("DictionaryUpgrade", "no backup of it could be made in %1")
                .arg(folder.path()));
    }
    // The backup and the new copy are as private as the old copy.
    const QFileDevice::Permissions permissions = held.permissions();
    QFile::setPermissions(backup, permissions);

    const QString temporary =
        userCopy_ + QStringLiteral(".upgrade-%1").arg(QCoreApplication::applicationPid());
    // Whatever stops the upgrade from here leaves only the old copy behind.
    const auto abandon = [&](const QString& reason) {
        QFile::remove(temporary);
        QFile::remove(backup);
        return fail(reason);
    };

    copied = FileCopy::copyOnce(bundled_, temporary);
    if (copied.outcome != FileCopy::Outcome::Copied) {
        qCWarning(lcUpgrade).noquote() << copied.error;
        return abandon(
            newDictionary() + QLatin1Char(' ') +
            QCoreApplication::translate("DictionaryUpgrade", "could not be written in %1")
                .arg(folder.path()));
    }
    int entries = 0;
    int picks = 0;
    why = fillNewFile(temporary, user.get(), bundledPassword_, password_, entries, picks);
    if (!why.isEmpty())
        return abandon(why);
    // The new file must open as the copy did, with the bundled format.
    {
        SqliteHandle check = openDictionaryFile(temporary, password_, true, newDictionary(), why);
        if (!check)
            return abandon(why);
        if (userVersion(check.get(), newDictionary(), why) != result.toVersion)
            return abandon(why.isEmpty() ? newDictionary() + QLatin1Char(' ') +
                                               QCoreApplication::translate("DictionaryUpgrade",
                                                                           "is incomplete")
                                         : why);
        if (!isSound(check.get()))
            return abandon(bundledDictionary() + QLatin1Char(' ') +
                           QCoreApplication::translate("DictionaryUpgrade", "is damaged"));
    }
    if (!QFile::setPermissions(temporary, permissions))
        return abandon(newDictionary() + QLatin1Char(' ') +
                       QCoreApplication::translate(
                           "DictionaryUpgrade", "could not be given the old one's access rights"));
    if (beforeReplace_ && !beforeReplace_())
        return abandon(QCoreApplication::translate(
            "DictionaryUpgrade", "the update was stopped before it was finished"));
    const QString replaced = FileCopy::replace(temporary, userCopy_);
    if (!replaced.isEmpty()) {
        qCWarning(lcUpgrade).noquote() << replaced;
        return abandon(newDictionary() + QLatin1Char(' ') +
                       QCoreApplication::translate("DictionaryUpgrade",
                                                   "could not take the place of the old one"));
    }
    // The old file goes: its connection first, then the descriptor.
    user.reset();
    held.close();

    result.outcome = UpgradeResult::Outcome::Upgraded;
    result.backup = backup;
    result.message =
        QCoreApplication::translate("DictionaryUpgrade",
                                    "Your dictionary was brought up to date with the one that "
                                    "comes with this version of the program; your own entries "
                                    "(%1) and picked characters (%2) were kept. The old copy "
                                    "is saved as %3.")
            .arg(entries)
            .arg(picks)
            .arg(QDir::toNativeSeparators(backup));
    return result;
}

} // namespace store
