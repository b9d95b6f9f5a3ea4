// A user's copy made by an older program is brought up to date by a newer
// one: the new bundled data comes in, the user's own entries and picks stay,
// and whatever goes wrong leaves the old copy as it was.
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "store/dictionaryupgrade.h"
#include "store/sqlite.h"
#include "tests/common/testdictionary.h"
#include "tests/packaging/installedlayout.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtTest>

using store::DictEntry;
using store::DictionaryDb;
using store::DictionaryLocation;
using store::DictionaryUpgrade;
using store::UpgradeResult;
using Outcome = store::UpgradeResult::Outcome;

namespace {

QByteArray builtin() {
    return secrets::BuiltinPassword::value();
}

store::SqliteHandle openRaw(const QString& path, const QByteArray& key) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    store::SqliteHandle db(raw);
    if (db)
        sqlite3_key(db.get(), key.constData(), static_cast<int>(key.size()));
    return db;
}

// The first column of the first row, or -1 when the file or the query fails.
int number(const QString& path, const QByteArray& key, const char* query) {
    store::SqliteHandle db = openRaw(path, key);
    store::Statement statement(db.get(), query);
    if (!statement.isValid() || statement.step() != SQLITE_ROW)
        return -1;
    return sqlite3_column_int(statement.get(), 0);
}

int userVersion(const QString& path, const QByteArray& key) {
    return number(path, key, "PRAGMA user_version");
}

// Lines "reading character meaning" of every entry, sorted, read through the
// store as the program reads them; empty when the file does not open.
QStringList entries(const QString& path, const QByteArray& key) {
    DictionaryDb db(path, key);
    QStringList lines;
    if (!db.openDictionary().ok)
        return lines;
    db.forEachEntry([&](const DictEntry& e) { lines << e.viet + ' ' + e.han + ' ' + e.nghia; });
    lines.sort();
    return lines;
}

// Lines "reading character count" of every pick, with the count's type.
QStringList picks(const QString& path, const QByteArray& key) {
    store::SqliteHandle db = openRaw(path, key);
    store::Statement rows(db.get(), "select viet, han, count, typeof(count) from picks "
                                    "order by viet, han");
    QStringList lines;
    while (rows.step() == SQLITE_ROW)
        lines << QStringList{rows.text(0), rows.text(1), rows.text(2), rows.text(3)}.join(' ');
    return lines;
}

// Lines "reading character" of a table of pairs.
QStringList pairs(const QString& path, const QByteArray& key, const char* table) {
    store::SqliteHandle db = openRaw(path, key);
    store::Statement rows(db.get(), QStringLiteral("select viet, han from %1 order by viet, han")
                                        .arg(QLatin1String(table))
                                        .toUtf8()
                                        .constData());
    QStringList lines;
    while (rows.step() == SQLITE_ROW)
        lines << rows.text(0) + QLatin1Char(' ') + rows.text(1);
    return lines;
}

bool hasPicksTable(const QString& path, const QByteArray& key) {
    return number(path, key,
                  "select count(*) from sqlite_master where type='table' and name='picks'") == 1;
}

// Brings a file of today's format back to what the previous program made:
// no weights, no marks, no glosses, format 0; then the user's own rows and picks.
bool makePrevious(const QString& path, const QByteArray& key, const std::vector<DictEntry>& own,
                  bool withPicks) {
    store::SqliteHandle db = openRaw(path, key);
    if (!db ||
        !store::execute(db.get(), "drop table weights; drop table marks; drop table glosses; "
                                  "drop table if exists picks; PRAGMA user_version=0;"))
        return false;
    store::Statement insert(db.get(), "insert into dict (viet, han, nghia) values (?,?,?)");
    for (const DictEntry& entry : own) {
        insert.reset();
        insert.bind(1, entry.viet);
        insert.bind(2, entry.han);
        insert.bind(3, entry.nghia);
        if (insert.step() != SQLITE_DONE)
            return false;
    }
    return !withPicks ||
           store::execute(db.get(),
                          "create table picks (viet text not null, han text not null,"
                          " count integer not null, primary key (viet, han));"
                          "insert into picks values ('nam', '男', 3), ('chữ', '𡨸', 12);");
}

bool rekey(const QString& path, const QByteArray& from, const QByteArray& to) {
    store::SqliteHandle db = openRaw(path, from);
    return db && store::execute(db.get(), "select count(*) from dict") &&
           sqlite3_rekey(db.get(), to.constData(), static_cast<int>(to.size())) == SQLITE_OK;
}

const DictEntry ownEntry{QStringLiteral("chữ"), QStringLiteral("𡨸"),
                         QStringLiteral("a written character, added by the user")};

TestDictionaryContent previousRelease() {
    TestDictionaryContent content;
    content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    return content;
}

TestDictionaryContent nextRelease() {
    TestDictionaryContent content;
    content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
                       {QStringLiteral("nam"), QStringLiteral("男"), QStringLiteral("male")},
                       {QStringLiteral("bắc"), QStringLiteral("北"), QStringLiteral("north")}};
    content.weights = {{QStringLiteral("nam"), QStringLiteral("男"), 9},
                       {QStringLiteral("nam"), QStringLiteral("南"), 5}};
    content.marks = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("sv")}};
    content.glosses = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("phương nam")}};
    return content;
}

const QStringList upgradedEntries{QStringLiteral("bắc 北 north"),
                                  QStringLiteral("chữ 𡨸 a written character, added by the user"),
                                  QStringLiteral("nam 南 south"), QStringLiteral("nam 男 male")};

// The layout with the next release installed and the user's copy made by the
// previous one, opened with `password`.
struct Upgrading : InstalledLayout {
    TestDictionary bundledRelease{nextRelease()};
    TestDictionary previous{previousRelease()};
    bool ready = false;

    explicit Upgrading(const QByteArray& password = builtin(), bool withPicks = true) {
        ready = bundledRelease.ok() && previous.ok() && install(bundledRelease.path()) &&
                makePrevious(previous.path(), builtin(), {ownEntry}, withPicks) &&
                (password == builtin() || rekey(previous.path(), builtin(), password)) &&
                giveUserCopy(previous.path());
    }
    UpgradeResult prepare(const QByteArray& password = builtin()) const {
        DictionaryLocation location = resolve();
        return location.prepareUserCopy(password, builtin());
    }
};

} // namespace

class TestDictionaryUpgrade : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // News for a person, not for this test; warnings are checked where expected.
        QLoggingCategory::setFilterRules(QStringLiteral("pelinart.store.*.info=false"));
    }

    void init() {
        qunsetenv("PELINART_DICTIONARY");
        qunsetenv("PELINART_PASSWORD");
    }

    void olderCopyIsBroughtUpToDate_data() {
        QTest::addColumn<bool>("withPicks");
        QTest::newRow("with picks") << true;
        QTest::newRow("from before picks") << false;
    }
    void olderCopyIsBroughtUpToDate() {
        QFETCH(bool, withPicks);
        Upgrading installed(builtin(), withPicks);
        QVERIFY(installed.ready);
        const QFileDevice::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        QVERIFY(QFile::setPermissions(installed.userCopy(), ownerOnly));
        const QByteArray old = fileHash(installed.userCopy());
        QCOMPARE(userVersion(installed.userCopy(), builtin()), 0);

        const UpgradeResult result = installed.prepare();
        QCOMPARE(result.outcome, Outcome::Upgraded);
        QVERIFY(!result.failed());
        QCOMPARE(result.fromVersion, 0);
        QCOMPARE(result.toVersion, 5);
        QVERIFY(result.message.contains(result.backup));

        // The new bundled data, and the user's own rows.
        QCOMPARE(userVersion(installed.userCopy(), builtin()), 5);
        // The new release's glosses come in, in their own table: none is
        // taken for an entry of the user's.
        QCOMPARE(number(installed.userCopy(), builtin(),
                        "select count(*) from glosses where viet='nam' and han='南' and "
                        "gloss='phương nam'"),
                 1);
        QCOMPARE(number(installed.userCopy(), builtin(),
                        "select sum(weight) from weights where viet='nam' and han in ('南','男')"),
                 14);
        QCOMPARE(number(installed.userCopy(), builtin(), "select count(*) from marks"), 1);
        QCOMPARE(entries(installed.userCopy(), builtin()), upgradedEntries);
        // The file now knows which entries are the user's: the one the
        // bundled data lacks, not the one it has.
        QCOMPARE(pairs(installed.userCopy(), builtin(), "own_entries"),
                 QStringList{QStringLiteral("chữ 𡨸")});
        QVERIFY(pairs(installed.userCopy(), builtin(), "deleted_entries").isEmpty());
        // This format always has the table of choices; the old ones are in it.
        QVERIFY(hasPicksTable(installed.userCopy(), builtin()));
        QCOMPARE(picks(installed.userCopy(), builtin()),
                 withPicks ? (QStringList{QStringLiteral("chữ 𡨸 12 integer"),
                                          QStringLiteral("nam 男 3 integer")})
                           : QStringList());

        // The old copy, whole, beside it; nothing else left behind.
        QCOMPARE(result.backup, installed.userCopy() + QStringLiteral(".v0.bak"));
        QCOMPARE(fileHash(result.backup), old);
        QCOMPARE(userVersion(result.backup, builtin()), 0);
        QCOMPARE(entries(result.backup, builtin()),
                 (QStringList{QStringLiteral("chữ 𡨸 a written character, added by the user"),
                              QStringLiteral("nam 南 south")}));
        QCOMPARE(installed.dataFiles(),
                 (QStringList{QStringLiteral("zor.dat"), QStringLiteral("zor.dat.v0.bak")}));
        QCOMPARE(QFile::permissions(installed.userCopy()) & 0x7077, ownerOnly);
        QCOMPARE(QFile::permissions(result.backup) & 0x7077, ownerOnly);

        // The program holds the new copy for itself right after.
        DictionaryDb db(installed.userCopy(), builtin());
        QVERIFY(db.openDictionary().ok);
    }

    // Once up to date, later starts find nothing to do and write nothing.
    void upToDateCopyIsNotTouched_data() {
        QTest::addColumn<bool>("upgradedFirst");
        QTest::newRow("just upgraded") << true;
        QTest::newRow("made by this version") << false;
    }
    void upToDateCopyIsNotTouched() {
        QFETCH(bool, upgradedFirst);
        Upgrading installed;
        QVERIFY(installed.ready);
        if (upgradedFirst) {
            QCOMPARE(installed.prepare().outcome, Outcome::Upgraded);
        } else {
            // The user's copy of this version, with an entry of the user's own.
            QVERIFY(installed.giveUserCopy(installed.bundled()));
            DictionaryDb db(installed.userCopy(), builtin());
            QVERIFY(db.openDictionary().ok);
            QVERIFY(db.insertEntry(ownEntry).ok);
        }
        const QByteArray before = fileHash(installed.userCopy());
        const QStringList filesBefore = installed.dataFiles();

        const UpgradeResult result = installed.prepare();
        QCOMPARE(result.outcome, Outcome::NothingToDo);
        QVERIFY(result.message.isEmpty());
        QCOMPARE(fileHash(installed.userCopy()), before);
        QCOMPARE(installed.dataFiles(), filesBefore);
    }

    // Whatever stops an upgrade, the old copy stays as it was and opens.
    void interruptedUpgradeLeavesOldCopy_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("bundled dictionary unreadable") << "unreadable";
        QTest::newRow("bundled dictionary cut short") << "cut short";
        QTest::newRow("stopped before the rename") << "stopped";
    }
    void interruptedUpgradeLeavesOldCopy() {
        QFETCH(QString, how);
        Upgrading installed;
        QVERIFY(installed.ready);
        QByteArray password = builtin();
        if (how == QLatin1String("unreadable") || how == QLatin1String("cut short")) {
            QFile bundled(installed.bundled());
            QVERIFY(bundled.open(QIODevice::ReadWrite));
            if (how == QLatin1String("unreadable"))
                QVERIFY(bundled.write(QByteArray(4096, 'x')) == 4096);
            else
                QVERIFY(bundled.resize(bundled.size() / 2));
        }
        const QByteArray before = fileHash(installed.userCopy());

        DictionaryUpgrade upgrade(installed.userCopy(), installed.bundled(), password, builtin());
        bool reachedRename = false;
        upgrade.setBeforeReplace([&] {
            reachedRename = true;
            return how != QLatin1String("stopped");
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot upgrade"));
        const UpgradeResult result = upgrade.run();
        QCOMPARE(result.outcome, Outcome::UpgradeFailed);
        QVERIFY(result.failed());
        QVERIFY2(result.message.contains(QLatin1String("still works")), qPrintable(result.message));
        QVERIFY(result.backup.isEmpty());
        QCOMPARE(reachedRename, how == QLatin1String("stopped"));

        QCOMPARE(fileHash(installed.userCopy()), before);
        QCOMPARE(installed.dataFiles(), QStringList{QStringLiteral("zor.dat")});
        QCOMPARE(entries(installed.userCopy(), builtin()),
                 (QStringList{QStringLiteral("chữ 𡨸 a written character, added by the user"),
                              QStringLiteral("nam 南 south")}));
    }

    // A copy that does not open with the password given (or an empty one) is
    // not checked and not reported as an update that failed: the open that
    // follows says what is wrong in its own words. It stays as it was.
    void aCopyThatDoesNotOpenIsLeftToTheOpen_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("another password for the copy") << QByteArray("not the copy's password");
        QTest::newRow("empty password") << QByteArray();
    }
    void aCopyThatDoesNotOpenIsLeftToTheOpen() {
        QFETCH(QByteArray, password);
        Upgrading installed;
        QVERIFY(installed.ready);
        const QByteArray before = fileHash(installed.userCopy());
        DictionaryUpgrade upgrade(installed.userCopy(), installed.bundled(), password, builtin());
        const UpgradeResult result = upgrade.run();
        QCOMPARE(result.outcome, Outcome::NothingToDo);
        QVERIFY2(result.message.isEmpty(), qPrintable(result.message));
        QCOMPARE(fileHash(installed.userCopy()), before);
        QCOMPARE(installed.dataFiles(), QStringList{QStringLiteral("zor.dat")});
        // With its password, the copy is brought up to date as ever.
        QCOMPARE(installed.prepare().outcome, Outcome::Upgraded);
    }

    // A password of the user's own stays the password of the upgraded copy.
    void ownPasswordIsKept() {
        const QByteArray own = "the user's own password";
        Upgrading installed(own);
        QVERIFY(installed.ready);
        QCOMPARE(entries(installed.userCopy(), own).size(), 2);

        const UpgradeResult result = installed.prepare(own);
        QCOMPARE(result.outcome, Outcome::Upgraded);
        QCOMPARE(entries(installed.userCopy(), own), upgradedEntries);
        QCOMPARE(userVersion(installed.userCopy(), own), 5);
        QCOMPARE(picks(installed.userCopy(), own).size(), 2);
        QCOMPARE(userVersion(result.backup, own), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open the dictionary"));
        QVERIFY(entries(installed.userCopy(), builtin()).isEmpty());
    }

    // What the user did to a copy that keeps its record survives the next
    // release: a bundled entry deleted stays deleted, an entry of the user's
    // stays the user's, a pick keeps when it was made.
    void userRecordSurvivesTheNextUpgrade() {
        Upgrading installed;
        QVERIFY(installed.ready);
        QCOMPARE(installed.prepare().outcome, Outcome::Upgraded);
        {
            DictionaryDb db(installed.userCopy(), builtin());
            QVERIFY(db.openDictionary().ok);
            QVERIFY(db.deleteEntry(QStringLiteral("bắc"), QStringLiteral("北")).ok);
            QVERIFY(db.insertEntry({QStringLiteral("zzqa"), QStringLiteral("𠀋"), "mine"}).ok);
            // A second meaning of a bundled pair is no entry of the user's own.
            QVERIFY(db.insertEntry({QStringLiteral("nam"), QStringLiteral("男"), "son"}).ok);
            QVERIFY(
                db.savePicks({{QStringLiteral("nam"), QStringLiteral("男"), 2, 1765000000}}).ok);
        }
        QCOMPARE(pairs(installed.userCopy(), builtin(), "deleted_entries"),
                 QStringList{QStringLiteral("bắc 北")});
        QCOMPARE(pairs(installed.userCopy(), builtin(), "own_entries"),
                 (QStringList{QStringLiteral("chữ 𡨸"), QStringLiteral("zzqa 𠀋")}));
        // The release after.
        {
            store::SqliteHandle bundled = openRaw(installed.bundled(), builtin());
            QVERIFY(store::execute(bundled.get(), "PRAGMA user_version=6;"));
        }
        QCOMPARE(installed.prepare().outcome, Outcome::Upgraded);
        QVERIFY(!entries(installed.userCopy(), builtin()).contains(QStringLiteral("bắc 北 north")));
        QVERIFY(entries(installed.userCopy(), builtin()).contains(QStringLiteral("zzqa 𠀋 mine")));
        QCOMPARE(pairs(installed.userCopy(), builtin(), "deleted_entries"),
                 QStringList{QStringLiteral("bắc 北")});
        QCOMPARE(pairs(installed.userCopy(), builtin(), "own_entries"),
                 (QStringList{QStringLiteral("chữ 𡨸"), QStringLiteral("zzqa 𠀋")}));
        DictionaryDb db(installed.userCopy(), builtin());
        QVERIFY(db.openDictionary().ok);
        QList<qint64> lasts;
        db.queryPicks([&](const store::Pick& p) {
            if (p.han == QStringLiteral("男"))
                lasts << p.last;
        });
        QCOMPARE(lasts, QList<qint64>{1765000000});
    }

    // A running program holds its copy (and checked it when it started): a
    // tool started meanwhile leaves it alone; the next start upgrades it.
    void copyInUseIsLeftForLater() {
        Upgrading installed;
        QVERIFY(installed.ready);
        const QByteArray before = fileHash(installed.userCopy());
        {
            DictionaryDb running(installed.userCopy(), builtin());
            QVERIFY(running.openDictionary().ok);
            const UpgradeResult result = installed.prepare();
            QCOMPARE(result.outcome, Outcome::NothingToDo);
            QCOMPARE(fileHash(installed.userCopy()), before);
            QCOMPARE(installed.dataFiles(), QStringList{QStringLiteral("zor.dat")});
        }
        QCOMPARE(installed.prepare().outcome, Outcome::Upgraded);
    }

    // An upgrade killed after its backup was made leaves that backup; the
    // next try makes a fresh one in its place instead of another beside it,
    // so that repeated interruptions never pile up full-size copies.
    void interruptedUpgradeLeavesOneBackup() {
        Upgrading installed;
        QVERIFY(installed.ready);
        const QString leftOver = installed.userCopy() + QStringLiteral(".v0.bak");
        for (const QString& name : {leftOver, leftOver + QStringLiteral(".part-1"),
                                    installed.userCopy() + QStringLiteral(".upgrade-1")}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("left by a killed upgrade") > 0);
        }

        const UpgradeResult result = installed.prepare();
        QCOMPARE(result.outcome, Outcome::Upgraded);
        QCOMPARE(result.backup, leftOver);
        QCOMPARE(userVersion(result.backup, builtin()), 0);
        QCOMPARE(installed.dataFiles(),
                 (QStringList{QStringLiteral("zor.dat"), QStringLiteral("zor.dat.v0.bak")}));
    }

    // Only the user's copy in the data folder is upgraded: a file named by the
    // environment or lying beside the program is the user's business.
    void otherFilesAreLeftAlone_data() {
        QTest::addColumn<bool>("fromEnvironment");
        QTest::newRow("PELINART_DICTIONARY") << true;
        QTest::newRow("beside the program") << false;
    }
    void otherFilesAreLeftAlone() {
        QFETCH(bool, fromEnvironment);
        Upgrading installed;
        QVERIFY(installed.ready);
        const QString chosen = fromEnvironment
                                   ? installed.root.filePath(QStringLiteral("elsewhere.dat"))
                                   : installed.programDir() + QStringLiteral("/zor.dat");
        QVERIFY(QFile::copy(installed.previous.path(), chosen));
        if (fromEnvironment)
            qputenv("PELINART_DICTIONARY", QFile::encodeName(chosen));
        const QByteArray before = fileHash(chosen);

        DictionaryLocation location = installed.resolve();
        qunsetenv("PELINART_DICTIONARY");
        QCOMPARE(location.path, chosen);
        QCOMPARE(location.prepareUserCopy(builtin(), builtin()).outcome, Outcome::NothingToDo);
        QCOMPARE(fileHash(chosen), before);
        QCOMPARE(userVersion(chosen, builtin()), 0);
    }

    // The bundled dictionary's format is read once per installed file: with
    // the memo of an unchanged file it is not opened again (a password it
    // refuses goes unnoticed), and once the file changed it is read again.
    void bundledFormatIsReadOncePerFile() {
        InstalledLayout installed;
        TestDictionary release{nextRelease()};
        QVERIFY(release.ok() && installed.install(release.path()) &&
                installed.giveUserCopy(release.path()));
        store::BundledMemo memo;
        DictionaryLocation location = installed.resolve();
        QCOMPARE(location.prepareUserCopy(builtin(), builtin(), &memo).outcome,
                 Outcome::NothingToDo);
        QVERIFY(!memo.stamp.isEmpty());
        QCOMPARE(memo.version, userVersion(installed.bundled(), builtin()));

        const QByteArray refused("not the bundled password");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot upgrade"));
        QCOMPARE(location.prepareUserCopy(builtin(), refused).outcome, Outcome::UpgradeFailed);
        QCOMPARE(location.prepareUserCopy(builtin(), refused, &memo).outcome, Outcome::NothingToDo);

        QFile bundled(installed.bundled());
        QVERIFY(bundled.open(QIODevice::ReadWrite));
        QVERIFY(bundled.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                    QFileDevice::FileModificationTime));
        bundled.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot upgrade"));
        QCOMPARE(location.prepareUserCopy(builtin(), refused, &memo).outcome,
                 Outcome::UpgradeFailed);
    }

    // The real bundled dictionary over a copy of itself in the previous format.
    void bundledDictionaryUpgradesPreviousFormat() {
        const QString built = QStringLiteral(PELINART_BUNDLED_DICTIONARY);
        QVERIFY2(QFileInfo::exists(built), qPrintable(built));
        InstalledLayout installed;
        QVERIFY(installed.install(built));
        QVERIFY(installed.giveUserCopy(built));
        QVERIFY(makePrevious(installed.userCopy(), builtin(), {ownEntry}, false));
        const int bundledEntries = number(built, builtin(), "select count(*) from dict");
        QVERIFY(bundledEntries > 1000);

        DictionaryLocation location = installed.resolve();
        const UpgradeResult result = location.prepareUserCopy(builtin(), builtin());
        QCOMPARE(result.outcome, Outcome::Upgraded);
        QCOMPARE(result.fromVersion, 0);
        QCOMPARE(userVersion(installed.userCopy(), builtin()), userVersion(built, builtin()));
        QCOMPARE(number(installed.userCopy(), builtin(),
                        "select count(*) from weights where viet='nam' and han in ('南','男') "
                        "and weight > 0"),
                 2);
        QCOMPARE(number(installed.userCopy(), builtin(), "select count(*) from dict"),
                 bundledEntries + 1);
        QCOMPARE(number(installed.userCopy(), builtin(),
                        "select count(*) from dict where nghia = "
                        "'a written character, added by the user'"),
                 1);
        QCOMPARE(userVersion(result.backup, builtin()), 0);
    }
};

QTEST_GUILESS_MAIN(TestDictionaryUpgrade)
#include "test_dictionaryupgrade.moc"
