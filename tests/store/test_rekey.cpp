// Changing the password of a real dictionary file: afterwards only the new
// password opens it, with every entry and learned choice still there; a
// change that fails leaves the file as the old password opens it.
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"

#include <QFileInfo>
#include <QtTest>
#include <sqlite3.h>

using store::DictEntry;
using store::DictionaryDb;
using store::OpenProblem;
using store::Pick;

namespace {

std::vector<DictEntry> entriesOf(DictionaryDb& db) {
    std::vector<DictEntry> entries;
    if (db.forEachEntry([&](const DictEntry& e) { entries.push_back(e); }) !=
        store::QueryStatus::Done)
        return {};
    return entries;
}

QStringList picksOf(DictionaryDb& db) {
    QStringList picks;
    db.queryPicks([&](const Pick& p) { picks << p.viet + p.han + QString::number(p.count); });
    picks.sort();
    return picks;
}

TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
                 {QStringLiteral("nam"), QStringLiteral("𠸜"), QStringLiteral("a Nôm character")},
                 {QStringLiteral("nữ"), QStringLiteral("女"), QStringLiteral("woman")}};
    return c;
}

} // namespace

class RekeyTest : public QObject {
    Q_OBJECT

private slots:
    void newPasswordOpensOldDoesNot() {
        TestDictionary dict(content());
        QVERIFY(dict.ok());
        const QByteArray fresh("a password of my own, với dấu");
        std::vector<DictEntry> before;
        {
            DictionaryDb db(dict.path(), TestDictionary::password());
            QVERIFY(db.openDictionary().ok);
            QVERIFY(db.savePicks({{QStringLiteral("nam"), QStringLiteral("𠸜"), 3}}).ok);
            before = entriesOf(db);
            QCOMPARE(before.size(), size_t(3));
            const store::StatementResult changed = db.changePassword(fresh);
            QVERIFY2(changed.ok, qPrintable(changed.detail));
            // The open connection goes on working with the new key.
            QCOMPARE(entriesOf(db).size(), size_t(3));
        }
        DictionaryDb old(dict.path(), TestDictionary::password());
        const store::OpenResult refused = old.openDictionary();
        QVERIFY(!refused.ok);
        QCOMPARE(refused.problem, OpenProblem::Unusable);

        DictionaryDb db(dict.path(), fresh);
        QVERIFY(db.openDictionary().ok);
        const std::vector<DictEntry> after = entriesOf(db);
        QCOMPARE(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].viet, before[i].viet);
            QCOMPARE(after[i].han, before[i].han);
            QCOMPARE(after[i].nghia, before[i].nghia);
        }
        QCOMPARE(picksOf(db), QStringList{QStringLiteral("nam𠸜3")});

        // And back again: the key the connection keeps is the new one.
        QVERIFY(db.changePassword(TestDictionary::password()).ok);
        db.close();
        QVERIFY(TestDictionary::opensWith(dict.path(), TestDictionary::password()));
        QVERIFY(!TestDictionary::opensWith(dict.path(), fresh));
    }

    void failureKeepsTheOldPassword_data() {
        QTest::addColumn<QString>("why");
        QTest::newRow("empty password") << QStringLiteral("empty");
        QTest::newRow("wrong current password") << QStringLiteral("wrong");
    }
    void failureKeepsTheOldPassword() {
        QFETCH(QString, why);
        TestDictionary dict(content());
        QVERIFY(dict.ok());
        const QByteArray fresh("new one");
        const QByteArray hash = fileHash(dict.path());
        {
            DictionaryDb db(dict.path(), why == QLatin1String("wrong")
                                             ? QByteArray("not it")
                                             : TestDictionary::password());
            const store::StatementResult changed =
                db.changePassword(why == QLatin1String("empty") ? QByteArray() : fresh);
            QVERIFY(!changed.ok);
            QVERIFY(!changed.detail.isEmpty());
            QVERIFY2(!changed.detail.contains(QLatin1String(fresh)), qPrintable(changed.detail));
        }
        QCOMPARE(fileHash(dict.path()), hash);
        QVERIFY(!TestDictionary::opensWith(dict.path(), fresh));
        DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        QCOMPARE(entriesOf(db).size(), size_t(3));
    }

    // Another tool imports while the password is changed: its write
    // transaction holds the file for longer than a writer waits. The change
    // must say that it failed, and the old password must still open the file
    // with the import in it; or, if it succeeded, only the new one.
    void changeDuringAnImportIsVerifiedOnTheFile() {
        TestDictionary dict(content());
        QVERIFY(dict.ok());
        const QByteArray fresh("a password of my own");
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(dict.path()).constData(), &raw,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> importer(raw, sqlite3_close);
        const QByteArray key = TestDictionary::password();
        QCOMPARE(sqlite3_key(importer.get(), key.constData(), int(key.size())), SQLITE_OK);
        // The password change opened the file before the import began writing
        // (a writer is refused at open while another one writes).
        DictionaryDb db(dict.path(), key, store::Sharing::Writer);
        QVERIFY(db.openDictionary().ok);
        QCOMPARE(sqlite3_exec(importer.get(),
                              "BEGIN IMMEDIATE; insert into dict(viet, han, nghia) "
                              "values ('zzqa', '𠀋', 'imported');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const store::StatementResult changed = db.changePassword(fresh);
        QCOMPARE(sqlite3_exec(importer.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(!changed.ok);
        QVERIFY(!changed.detail.isEmpty());
        QVERIFY(!TestDictionary::opensWith(dict.path(), fresh));
        QVERIFY(TestDictionary::opensWith(dict.path(), key));
        // The connection works on with the old password, and sees the import
        // (opened again: while the import wrote, a writer could not open).
        QVERIFY(db.openDictionary().ok);
        QVERIFY(!db.opensWith(fresh));
        QCOMPARE(entriesOf(db).size(), size_t(4));

        // Once the import is over, the same change goes through.
        const store::StatementResult again = db.changePassword(fresh);
        QVERIFY2(again.ok, qPrintable(again.detail));
        QVERIFY(db.opensWith(fresh));
        QCOMPARE(entriesOf(db).size(), size_t(4));
        db.close();
        QVERIFY(TestDictionary::opensWith(dict.path(), fresh));
        QVERIFY(!TestDictionary::opensWith(dict.path(), key));
    }
};

QTEST_GUILESS_MAIN(RekeyTest)
#include "test_rekey.moc"
