// The check of the dictionary once the program is up: when it runs, what it
// keeps, and what it tells the user.
#include "shell/dictionarycheck.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"

#include <QFileInfo>
#include <QSettings>
#include <QtTest>

// Each test builds a fresh generated dictionary with a settings.ini beside it, so a stamp written
// by one DictionaryCheck is seen by the next; a new DictionaryCheck over the same settings stands
// for the next start of the program.
class DictionaryCheckTest : public QObject {
    Q_OBJECT

private slots:
    void cleanFileIsStampedAndNotCheckedAgain();
    void changedFileIsCheckedAgain();
    void damageIsSaidOnce_data();
    void damageIsSaidOnce();
    void fileHeldElsewhereIsNotChecked();
};

namespace {

TestDictionaryContent content() {
    // Three hundred numbered entries starting with "nam"; the other three parts are left empty.
    return {TestDictionary::numberedEntries(QStringLiteral("nam"), 300), {}, {}, {}};
}

} // namespace

void DictionaryCheckTest::cleanFileIsStampedAndNotCheckedAgain() {
    TestDictionary dict(content());
    QSettings settings(dict.dir() + "/settings.ini", QSettings::IniFormat);
    {
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        // The second argument names the user's own copy; damageIsSaidOnce shows it decides whether
        // the message offers deleting that copy, and the other tests pass an empty path.
        DictionaryCheck check(settings, dict.path());
        const DictionaryCheck::Result result = check.run(db);
        QCOMPARE(result.outcome, DictionaryCheck::Outcome::Sound);
        QVERIFY(result.message.isEmpty());
        // A sound check leaves the database open for the program to use.
        QVERIFY(db.isOpen());
    }
    // The stamp is in settings, so it outlives both the check and the database.
    QVERIFY(!settings.allKeys().isEmpty());
    // The next start: the same file is not opened, let alone checked.
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    DictionaryCheck check(settings, dict.path());
    QCOMPARE(check.run(db).outcome, DictionaryCheck::Outcome::Unchanged);
    // An unchanged file gives Unchanged without ever opening the database.
    QVERIFY(!db.isOpen());
}

void DictionaryCheckTest::changedFileIsCheckedAgain() {
    TestDictionary dict(content());
    QSettings settings(dict.dir() + "/settings.ini", QSettings::IniFormat);
    {
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        // This first run stamps the file as it is now.
        QCOMPARE(DictionaryCheck(settings, {}).run(db).outcome, DictionaryCheck::Outcome::Sound);
        // The program learns choices: the file grows.
        const qint64 size = QFileInfo(dict.path()).size();
        // Weight 2 for each of the 300 entries, so saving them makes the file larger than when it
        // was stamped.
        std::vector<store::Pick> picks;
        for (const store::DictEntry& e : TestDictionary::numberedEntries("nam", 300))
            picks.push_back({e.viet, e.han, 2});
        QVERIFY(db.savePicks(picks).ok);
        QVERIFY(QFileInfo(dict.path()).size() > size);
    }
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    QCOMPARE(DictionaryCheck(settings, {}).run(db).outcome, DictionaryCheck::Outcome::Sound);
    store::DictionaryDb again(dict.path(), TestDictionary::password());
    // The first connection is closed so no other connection holds the file, which would give
    // NotChecked, as fileHeldElsewhereIsNotChecked shows.
    db.close();
    // Unchanged here shows that the second Sound run stored a fresh stamp.
    QCOMPARE(DictionaryCheck(settings, {}).run(again).outcome, DictionaryCheck::Outcome::Unchanged);
}

void DictionaryCheckTest::damageIsSaidOnce_data() {
    QTest::addColumn<bool>("userCopy");
    QTest::newRow("the user's copy") << true;
    // An empty user path stands for a file the user did not choose, so no deletion is offered.
    QTest::newRow("a file named by the environment") << false;
}

void DictionaryCheckTest::damageIsSaidOnce() {
    QFETCH(bool, userCopy);
    TestDictionary dict(content());
    QSettings settings(dict.dir() + "/settings.ini", QSettings::IniFormat);
    {
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        QCOMPARE(DictionaryCheck(settings, {}).run(db).outcome, DictionaryCheck::Outcome::Sound);
    }
    // The last page holds an index that opening never reads.
    QVERIFY(damagePage(dict.path(), 0));
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    DictionaryCheck check(settings, userCopy ? dict.path() : QString());
    const DictionaryCheck::Result first = check.run(db);
    QCOMPARE(first.outcome, DictionaryCheck::Outcome::Damaged);
    // The message names the damaged file and the way to salvage it, and keeps SQLite's own wording
    // out.
    QVERIFY2(first.message.contains(dict.path() + " is damaged"), qPrintable(first.message));
    QVERIFY(first.message.contains("Quit Pelinart"));
    QVERIFY(!first.message.contains("Page ")); // SQLite's words go to the log
    QVERIFY(first.message.contains("pelinart-dict export --salvage FILE"));
    QCOMPARE(first.message.contains("Deleting your copy of the dictionary (" + dict.path() + ")"),
             userCopy);
    QCOMPARE(first.message.contains("learned choices go with it"), userCopy);

    // The same check object keeps reporting Damaged but says nothing more.
    const DictionaryCheck::Result second = check.run(db);
    QCOMPARE(second.outcome, DictionaryCheck::Outcome::Damaged);
    QVERIFY(second.message.isEmpty());
    // Not stamped: the next start checks again.
    db.close();
    store::DictionaryDb next(dict.path(), TestDictionary::password());
    // A damaged file is never stamped, so a new check still finds it Damaged rather than
    // Unchanged.
    QCOMPARE(DictionaryCheck(settings, {}).run(next).outcome, DictionaryCheck::Outcome::Damaged);
}

// Another program holding the file: nothing is said, nothing is stamped.
void DictionaryCheckTest::fileHeldElsewhereIsNotChecked() {
    TestDictionary dict(content());
    QSettings settings(dict.dir() + "/settings.ini", QSettings::IniFormat);
    store::DictionaryDb holder(dict.path(), TestDictionary::password());
    // While holder keeps the dictionary open, the check gives up: NotChecked, no message, and
    // settings stay empty.
    QVERIFY(holder.openDictionary().ok);
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    const DictionaryCheck::Result result = DictionaryCheck(settings, {}).run(db);
    QCOMPARE(result.outcome, DictionaryCheck::Outcome::NotChecked);
    QVERIFY(result.message.isEmpty());
    QVERIFY(settings.allKeys().isEmpty());
}

// Runs without a GUI; the moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(DictionaryCheckTest)
#include "test_dictionarycheck.moc"
