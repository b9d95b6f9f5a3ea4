// The dictionary's own password without a display: opening with the chain or
// by asking once (a fake prompt, a fake keyring, a real file), and changing
// the password of the open dictionary.
#include "lookup/sharedfolder.h"
#include "secrets/builtinpassword.h"
#include "shell/dictionaryunlock.h"
#include "shell/passwordchange.h"
#include "store/dictionarydb.h"
#include "tests/common/countingstore.h"
#include "tests/common/fakekeyring.h"
#include "tests/common/testdictionary.h"

#include <QtTest>

using Kind = DictionaryUnlock::Outcome::Kind;

namespace {

// Stands in for the dialog: each call counts itself, keeps the message shown and whether keeping
// in the keyring was offered, and returns the preset answer, so a row can check that the prompt
// was asked zero times or exactly once.
class FakePrompt final : public PasswordPrompt {
public:
    PasswordAnswer answer;
    int asked = 0;
    QString message;
    bool keepOffered = false;

    PasswordAnswer ask(const QString& why, bool offered) override {
        ++asked;
        message = why;
        keepOffered = offered;
        return answer;
    }
};

// Turns each password into a chain entry labelled "test", in the order given, so a row can put a
// wrong password ahead of the right one.
std::vector<secrets::ChainedPassword> chainOf(const QList<QByteArray>& passwords) {
    std::vector<secrets::ChainedPassword> chain;
    for (const QByteArray& p : passwords)
        chain.push_back({true, p, QStringLiteral("test"), {}});
    return chain;
}

// One entry only, so the Opened case can check that the opened dictionary really reads by counting
// exactly one entry.
TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    return c;
}

// The user's own password, with Vietnamese diacritics; the "differ" row repeats it with the last
// vowel unmarked, so the two texts differ by one letter.
const QByteArray mine("mật khẩu của tôi");

// The real dictionary, and what the shared folder held at the moment its
// password was changed.
class WatchedStore final : public CountingStore {
public:
    // Passes everything through CountingStore except changePassword, which first notes whether the
    // program's shared snapshot file exists and then forwards to the real connection.
    explicit WatchedStore(store::DictionaryDb& real) : CountingStore(real), real_(real) {}
    // Stays false unless changePassword is reached and finds the snapshot still on disk.
    bool snapshotAtChange = false;

    store::StatementResult changePassword(const QByteArray& password) override {
        snapshotAtChange = QFileInfo::exists(
            QString::fromStdString(lookup::SharedFolder().file(lookup::SharedFolder::programFile)));
        return real_.changePassword(password);
    }

private:
    store::DictionaryDb& real_;
};

} // namespace

class PasswordTest : public QObject {
    Q_OBJECT

private slots:
    // Turns off every logging category under pelinart so test output holds only the test's own
    // messages.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("pelinart.*=false")); }

    // The file column sets up the dictionary: "builtin" keeps the test password, "mine" changes it
    // to the user's, "missing" points at a file that does not exist, and "held" is opened by
    // another connection first.
    void unlock_data() {
        QTest::addColumn<QString>("file"); // "mine": the file has the user's password
        QTest::addColumn<QList<QByteArray>>("chain");
        QTest::addColumn<bool>("given");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("keyring");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("kept");
        const QByteArray builtin = secrets::BuiltinPassword::value();
        // The chain is tried before any prompt: a wrong password ahead of the right one does not
        // stop it, and the prompt is never asked.
        QTest::newRow("the chain opens it")
            << "builtin" << QList<QByteArray>{"wrong", builtin} << true << QByteArray() << false
            << true << 0 << int(Kind::Opened) << false;
        QTest::newRow("a later password of the chain opens it")
            << "mine" << QList<QByteArray>{"wrong", mine, builtin} << true << QByteArray() << false
            << true << 0 << int(Kind::Opened) << false;
        // The chain holds only the built-in password, which no longer opens a file changed to the
        // user's, so the prompt is asked once and its answer decides the outcome.
        QTest::newRow("right password, kept")
            << "mine" << QList<QByteArray>{builtin} << true << mine << true << true << 1
            << int(Kind::Opened) << true;
        QTest::newRow("right password, not kept")
            << "mine" << QList<QByteArray>{builtin} << true << mine << false << true << 1
            << int(Kind::Opened) << false;
        QTest::newRow("right password, no keyring")
            << "mine" << QList<QByteArray>{builtin} << true << mine << true << false << 1
            << int(Kind::Opened) << false;
        QTest::newRow("wrong password")
            << "mine" << QList<QByteArray>{builtin} << true << QByteArray("not it") << true << true
            << 1 << int(Kind::Wrong) << false;
        QTest::newRow("cancelled") << "mine" << QList<QByteArray>{builtin} << false << QByteArray()
                                   << false << true << 1 << int(Kind::Cancelled) << false;
        // A missing file or one in use ends as NotOpened without asking, even though a right
        // password is ready to be typed.
        QTest::newRow("missing file") << "missing" << QList<QByteArray>{builtin} << true << mine
                                      << false << true << 0 << int(Kind::NotOpened) << false;
        QTest::newRow("in use") << "held" << QList<QByteArray>{builtin} << true << mine << false
                                << true << 0 << int(Kind::NotOpened) << false;
    }
    void unlock() {
        QFETCH(QString, file);
        QFETCH(QList<QByteArray>, chain);
        QFETCH(bool, given);
        QFETCH(QByteArray, typed);
        QFETCH(bool, keep);
        QFETCH(bool, keyring);
        QFETCH(int, asked);
        QFETCH(int, kind);
        QFETCH(bool, kept);
        TestDictionary dict(content());
        QVERIFY(dict.ok());
        QByteArray current = TestDictionary::password();
        // The password is changed through a short-lived connection, closed at the end of the block
        // before the holder is made.
        if (file == QLatin1String("mine")) {
            store::DictionaryDb db(dict.path(), current);
            QVERIFY(db.changePassword(mine).ok);
            current = mine;
        }
        // Made for every row but opened only for "held", so that row's file is in use while open()
        // runs.
        store::DictionaryDb holder(dict.path(), current);
        if (file == QLatin1String("held"))
            QVERIFY(holder.openDictionary().ok);
        const QString path = file == QLatin1String("missing")
                                 ? dict.dir() + QStringLiteral("/none.dat")
                                 : dict.path();
        FakeKeyring fakeKeyring;
        fakeKeyring.available = keyring;
        FakePrompt prompt;
        prompt.answer = {given, typed, keep};

        // The prompt's answer and the keyring are the only ways into this open(), so the rows
        // control every path.
        DictionaryUnlock::Outcome outcome =
            DictionaryUnlock(path, chainOf(chain), fakeKeyring, prompt).open();
        QCOMPARE(prompt.asked, asked);
        QCOMPARE(int(outcome.kind), kind);
        // Whenever the prompt is asked, its message names both a different password and damage,
        // and keeping is offered only when the keyring is available.
        if (asked) {
            QVERIFY(prompt.message.contains(QLatin1String("password may be different")));
            QVERIFY(prompt.message.contains(QLatin1String("damaged")));
            QCOMPARE(prompt.keepOffered, keyring);
        }
        switch (outcome.kind) {
        case Kind::Opened: {
            QVERIFY(outcome.db && outcome.db->isOpen());
            std::vector<store::DictEntry> entries;
            outcome.db->forEachEntry([&](const store::DictEntry& e) { entries.push_back(e); });
            QCOMPARE(entries.size(), size_t(1));
            break;
        }
        case Kind::Wrong:
            QVERIFY(!outcome.db);
            QVERIFY(outcome.message.contains(QLatin1String("damaged")));
            QVERIFY(outcome.message.contains(QLatin1String("ends")));
            // The message for a wrong password must not repeat the typed text.
            QVERIFY(!outcome.message.contains(QLatin1String(typed)));
            break;
        case Kind::NotOpened:
            // NotOpened still hands back a connection object, but one that is not open, unlike
            // Wrong and Cancelled, which hand back none.
            QVERIFY(outcome.db && !outcome.db->isOpen());
            break;
        case Kind::Cancelled:
            QVERIFY(!outcome.db);
            break;
        }
        // The keyring entry is looked up under the key derived from the path opened, so "missing"
        // rows check a key of their own.
        const QString key = secrets::Keyring::keyFor(path);
        QCOMPARE(fakeKeyring.entries.contains(key), kept);
        if (kept)
            QCOMPARE(fakeKeyring.entries.value(key), mine);
        // A keep problem is expected only when the keyring is unavailable, keeping was asked, an
        // answer was given and kind is 0; every other row expects none.
        QCOMPARE(outcome.keepProblem.isEmpty(), keyring || !keep || !given || kind != 0);
    }

    // first and repeat are the two typings of the new password; keptBefore seeds the keyring with
    // the current one; says is text the problem must contain.
    void change_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("repeat");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("keptBefore");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("says");
        QTest::newRow("kept") << mine << mine << true << false << true << QString();
        QTest::newRow("entry updated") << mine << mine << true << true << true << QString();
        QTest::newRow("old entry removed") << mine << mine << false << true << true << QString();
        // Two empty typings: nothing changes and the problem mentions "empty".
        QTest::newRow("empty") << QByteArray() << QByteArray() << true << false << false << "empty";
        QTest::newRow("differ") << mine << QByteArray("mật khẩu của toi") << true << true << false
                                << "differ";
    }
    void change() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, repeat);
        QFETCH(bool, keep);
        QFETCH(bool, keptBefore);
        QFETCH(bool, changed);
        QFETCH(QString, says);
        TestDictionary dict(content());
        QVERIFY(dict.ok());
        FakeKeyring keyring;
        const QString key = secrets::Keyring::keyFor(dict.path());
        if (keptBefore)
            keyring.entries.insert(key, TestDictionary::password());
        // The running program's connection: it holds the file throughout.
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        // The change works through the program's open connection, not a new one.
        PasswordChange change(db, keyring, dict.path());
        QCOMPARE(change.isKept(), keptBefore);

        const PasswordChange::Result result = change.change(first, repeat, keep);
        QCOMPARE(result.changed, changed);
        // An empty says is contained in any text, so for successful rows this passes and the next
        // check pins the problem to being empty.
        QVERIFY2(result.problem.contains(says), qPrintable(result.problem));
        QCOMPARE(result.problem.isEmpty(), changed);
        // The program's connection is closed so opensWith tries the file with each password on its
        // own.
        db.close();
        // Exactly one of the two passwords opens the file afterwards: the new one if changed, the
        // old one otherwise.
        QCOMPARE(TestDictionary::opensWith(dict.path(), mine), changed);
        QCOMPARE(TestDictionary::opensWith(dict.path(), TestDictionary::password()), !changed);
        if (changed) {
            QCOMPARE(keyring.entries.contains(key), keep);
            if (keep)
                QCOMPARE(keyring.entries.value(key), mine);
        } else {
            // A refused change leaves the keyring as it was, with or without the earlier entry.
            QCOMPARE(keyring.entries.contains(key), keptBefore);
        }
    }

    // The snapshot shared with the input method (the user's own entries, in
    // the clear) is gone before the file takes the new password: a program
    // killed right after the change never leaves it behind. A change that
    // fails puts it back as it was.
    void sharedSnapshotGoesBeforeTheChange_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("changed") << true;
        QTest::newRow("refused") << false;
    }
    void sharedSnapshotGoesBeforeTheChange() {
        QFETCH(bool, succeeds);
        QTemporaryDir home;
        // XDG_DATA_HOME points at a temporary directory for this test; the scope guard puts the
        // old value back on every exit, including a failed check.
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldHome); });
        const lookup::SharedFolder folder;
        std::string why;
        // A snapshot with one entry is written first, so its removal, or its return after a
        // refusal, can be seen on disk.
        QVERIFY2(folder.write(lookup::SharedFolder::programFile,
                              "pelinart-shared 1\ngeneration 0\nentry\tzzqa\t𠀋\n", &why),
                 why.c_str());
        const QString snapshot =
            QString::fromStdString(folder.file(lookup::SharedFolder::programFile));

        TestDictionary dict(content());
        QVERIFY(dict.ok());
        FakeKeyring keyring;
        store::DictionaryDb held(dict.path(), TestDictionary::password());
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        // In the refused row the other connection holds the file and db is never opened, so the
        // change cannot go through.
        QVERIFY((succeeds ? db : held).openDictionary().ok);
        WatchedStore watched(db);
        PasswordChange change(watched, keyring, dict.path());
        const PasswordChange::Result result = change.change(mine, mine, false);
        QCOMPARE(result.changed, succeeds);
        // In both rows the snapshot is already gone when the store's changePassword runs.
        QVERIFY(!watched.snapshotAtChange);
        // Afterwards it exists only when the change was refused, restored as it was.
        QCOMPARE(QFileInfo::exists(snapshot), !succeeds);
    }

    // A store that cannot be changed: said in words, and the keyring untouched.
    void changeRefusedByTheStore() {
        // The second connection is never opened while the first holds the file; keep is true, yet
        // the keyring must stay empty.
        TestDictionary dict(content());
        FakeKeyring keyring;
        store::DictionaryDb held(dict.path(), TestDictionary::password());
        QVERIFY(held.openDictionary().ok);
        store::DictionaryDb second(dict.path(), TestDictionary::password());
        PasswordChange change(second, keyring, dict.path());
        const PasswordChange::Result result = change.change(mine, mine, true);
        QVERIFY(!result.changed);
        QVERIFY2(result.problem.contains(QLatin1String("keeps the old one")),
                 qPrintable(result.problem));
        QVERIFY(keyring.entries.isEmpty());
    }
};

// No display or GUI application is needed here, unlike the learning test, whose sends can fall
// back to the clipboard.
QTEST_GUILESS_MAIN(PasswordTest)
#include "test_password.moc"
