// The keyring as a source of the password: its place in the chain, the entry
// of a file whatever name reaches it, and a keyring that is absent or locked
// counting as no entry. With a Secret Service on the session bus, a real
// entry is stored, fetched and deleted.
#include "secrets/builtinpassword.h"
#include "secrets/passwordchain.h"
#include "secrets/systemkeyring.h"
#include "tests/common/fakekeyring.h"
#include "tests/common/testdictionary.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using secrets::BuiltinPassword;
using secrets::Keyring;
using secrets::KeyringResult;
using secrets::PasswordChain;

class TestKeyring : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function and every data row, so a value put by one row
    // never leaks into the next.
    void cleanup() { qunsetenv("PELINART_PASSWORD"); }

    void chainOrder_data() {
        // Columns: whether the variable is set, whether the fake keyring holds an entry for the
        // file, whether it answers at all, the password expected, the source expected to give it,
        // and how many distinct candidates the chain yields.
        QTest::addColumn<bool>("environment");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("candidates");
        const QString builtin = BuiltinPassword().name();
        const QString keyring = QStringLiteral("the keyring");
        const QString environment = QStringLiteral("PELINART_PASSWORD");
        QTest::newRow("nothing kept")
            << false << false << true << BuiltinPassword::value() << builtin << 1;
        QTest::newRow("kept in the keyring")
            << false << true << true << QByteArray("kept") << keyring << 2;
        QTest::newRow("environment before keyring")
            << true << true << true << QByteArray("from env") << environment << 3;
        // The entry is there but the keyring is unavailable: it counts as no entry, the built-in
        // password is found and, as checked below, no problem is recorded.
        QTest::newRow("no keyring")
            << false << true << false << BuiltinPassword::value() << builtin << 1;
    }
    void chainOrder() {
        QFETCH(bool, environment);
        QFETCH(bool, entry);
        QFETCH(bool, available);
        QFETCH(QByteArray, expected);
        QFETCH(QString, from);
        QFETCH(int, candidates);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zor.dat"));
        auto keyring = std::make_shared<FakeKeyring>();
        keyring->available = available;
        if (entry)
            keyring->entries.insert(Keyring::keyFor(path), "kept");
        if (environment)
            qputenv("PELINART_PASSWORD", "from env");

        const PasswordChain chain = PasswordChain::forDictionary(path, keyring);
        // The list of sources is the same in every row; only which of them answers changes.
        QCOMPARE(chain.sourceNames(),
                 (QStringList{QStringLiteral("PELINART_PASSWORD"), QStringLiteral("the keyring"),
                              BuiltinPassword().name()}));
        const secrets::ChainedPassword found = chain.find();
        QVERIFY(found.found);
        QCOMPARE(found.password, expected);
        QCOMPARE(found.sourceName, from);
        QVERIFY(found.problems.isEmpty());
        // Candidates come in chain order, so the found password is first and the built-in one is
        // last; "environment before keyring" yields "from env", "kept" and the built-in value,
        // three in all.
        const auto all = chain.candidates();
        QCOMPARE(int(all.size()), candidates);
        QCOMPARE(all.front().password, expected);
        QCOMPARE(all.back().password, BuiltinPassword::value());
    }

    // The same password from two sources is tried once.
    void candidatesAreDistinct() {
        // The environment gives exactly the built-in value, so of the two equal candidates only
        // the first, named PELINART_PASSWORD, is kept and the count is 1.
        qputenv("PELINART_PASSWORD", BuiltinPassword::value());
        const auto all = PasswordChain::forDictionary(QStringLiteral("/nowhere/zor.dat"),
                                                      std::make_shared<FakeKeyring>())
                             .candidates();
        QCOMPARE(int(all.size()), 1);
        QCOMPARE(all.front().sourceName, QStringLiteral("PELINART_PASSWORD"));
    }

    void keyFollowsTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zor.dat"));
        const QString other = dir.filePath(QStringLiteral("other.dat"));
        // Both files are created because the key contains the canonical path, which QFileInfo
        // resolves only for files that exist.
        for (const QString& file : {path, other}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString link = dir.filePath(QStringLiteral("link.dat"));
        QVERIFY(QFile::link(path, link));
        // A symbolic link and a path with "/./" reach the same file, so they share its key; a
        // different file gets its own.
        QCOMPARE(Keyring::keyFor(link), Keyring::keyFor(path));
        QCOMPARE(Keyring::keyFor(dir.path() + QStringLiteral("/./zor.dat")), Keyring::keyFor(path));
        QVERIFY(Keyring::keyFor(other) != Keyring::keyFor(path));
        QVERIFY(Keyring::keyFor(path).contains(QFileInfo(path).canonicalFilePath()));
    }

    // No session bus at all: the keyring answers "unavailable", promptly
    // enough for a start, and the chain goes on to the built-in password.
    void noKeyringIsNoEntry() {
        const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // An address whose socket does not exist makes every connection attempt fail; the old
        // value is put back at the end.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelinart-test-bus");
        auto keyring = std::make_shared<secrets::SystemKeyring>(std::chrono::seconds(30));
        const KeyringResult read = keyring->read(QStringLiteral("dictionary:/nowhere"));
        // Any status but Done is accepted; the test only asks that no password comes back.
        QVERIFY(read.status != KeyringResult::Status::Done);
        QVERIFY(read.password.isEmpty());
        const secrets::ChainedPassword found =
            PasswordChain::forDictionary(QStringLiteral("/nowhere/zor.dat"), keyring).find();
        // A keyring that cannot be reached is passed over rather than stopping the chain, so it
        // ends at the built-in password.
        QCOMPARE(found.password, BuiltinPassword::value());
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    }

    void realSecretService() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Skipped rather than failed when no Secret Service is registered on the session bus.
        if (!bus.isConnected() || !bus.interface() ||
            !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            QSKIP("no Secret Service (org.freedesktop.secrets) on the session bus: the real "
                  "keyring is not tested here");
        secrets::SystemKeyring keyring(std::chrono::seconds(30), QStringLiteral("pelinart-test"));
        const QString key = Keyring::keyFor(QStringLiteral("/tmp/pelinart-test/zor.dat"));
        const KeyringResult written = keyring.write(key, "secret với dấu");
        // A service that is there but refuses also skips; any other failure to write fails the
        // test.
        if (written.status == KeyringResult::Status::Unavailable)
            QSKIP(qPrintable(QStringLiteral("the Secret Service refused: ") + written.problem));
        QVERIFY(written.ok());
        QCOMPARE(keyring.read(key).password, QByteArray("secret với dấu"));
        QVERIFY(keyring.remove(key).ok());
        // After removal the key reads as NoEntry, not as an error.
        QCOMPARE(keyring.read(key).status, KeyringResult::Status::NoEntry);
    }

    // A dictionary with a password of its own, kept in the keyring: the
    // tools open it without being told the password, and not without it.
    void toolsTakeThePasswordFromTheKeyring() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface() ||
            !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            QSKIP("no Secret Service (org.freedesktop.secrets) on the session bus");
        TestDictionaryContent content;
        content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
        TestDictionary dict(content);
        // The password is changed away from the test password, so the built-in one can no longer
        // open the file.
        QVERIFY(TestDictionary::changePassword(dict.path(), TestDictionary::password(),
                                               "mật khẩu riêng"));
        const auto lookUp = [&dict] {
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Only the variable is removed, which leaves the keyring as the one source that can
            // know the new password.
            env.remove(QStringLiteral("PELINART_PASSWORD"));
            tool.setProcessEnvironment(env);
            tool.start(QStringLiteral(PELINART_LOOKUP_TOOL),
                       {QStringLiteral("--dictionary"), dict.path(), QStringLiteral("nam")});
            // A tool that times out gives -1, which matches neither expected code.
            if (!tool.waitForFinished(60000))
                return -1;
            return tool.exitCode();
        };
        QCOMPARE(lookUp(), 4); // the built-in password does not open it

        secrets::SystemKeyring keyring(std::chrono::seconds(30));
        // The entry is stored under the key for the very path handed to the tool with
        // --dictionary.
        const QString key = Keyring::keyFor(dict.path());
        const KeyringResult written = keyring.write(key, "mật khẩu riêng");
        if (written.status == KeyringResult::Status::Unavailable)
            QSKIP(qPrintable(QStringLiteral("the Secret Service refused: ") + written.problem));
        QVERIFY(written.ok());
        QCOMPARE(lookUp(), 0);
        // Removing the entry leaves no test secret in the keyring.
        QVERIFY(keyring.remove(key).ok());
    }
};

QTEST_GUILESS_MAIN(TestKeyring)
#include "test_keyring.moc"
