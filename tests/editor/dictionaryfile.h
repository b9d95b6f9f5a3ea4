// Direct work on a test dictionary file, beside the store: make it refuse
// every change (a trigger, so that even root, who may write any file, gets a
// failing statement), and check the file's integrity.
#pragma once

#include "store/sqlite.h"
#include "tests/common/testdictionary.h"

#include <QFile>

namespace editortest {

inline store::SqliteHandle openRaw(const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    store::SqliteHandle db(raw);
    const QByteArray key = TestDictionary::password();
    if (db)
        sqlite3_key(db.get(), key.constData(), static_cast<int>(key.size()));
    return db;
}

// Every insert into and delete from `dict` fails from now on, with the
// dictionary's "refused" error.
inline bool refuseChanges(const QString& path) {
    store::SqliteHandle db = openRaw(path);
    return db && store::execute(db.get(), "create trigger refuse_insert before insert on dict "
                                          "begin select raise(abort, 'read-only'); end;"
                                          "create trigger refuse_delete before delete on dict "
                                          "begin select raise(abort, 'read-only'); end;");
}

// What PRAGMA integrity_check says: "ok" for a sound file.
inline QString integrity(const QString& path) {
    store::SqliteHandle db = openRaw(path);
    if (!db)
        return QStringLiteral("cannot open");
    store::Statement check(db.get(), "PRAGMA integrity_check");
    if (!check.isValid() || check.step() != SQLITE_ROW)
        return QString::fromUtf8(sqlite3_errmsg(db.get()));
    return check.text(0);
}

} // namespace editortest
