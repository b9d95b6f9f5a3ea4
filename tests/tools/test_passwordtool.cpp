// pelinart-dict password: the new password read from standard input, and
// every refusal with its exit status, on real dictionary files. No desktop
// keyring is reached: the tool runs without a session bus.
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"
#include "tools/exitstatus.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/prctl.h>

namespace {

// exitCode stays -1 unless the tool exited normally, so a timeout or crash matches no expected
// status.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool as "password --dictionary <dictionary>" plus extra, feeds input on standard input,
// and gathers both output streams after it ends.
Run runPassword(const QStringList& extra, const QString& dictionary, const QByteArray& input,
                const QString& dataHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so values in the environment running the tests cannot give the tool a password or a
    // dictionary.
    env.remove(QStringLiteral("PELINART_PASSWORD"));
    env.remove(QStringLiteral("PELINART_DICTIONARY"));
    // Data home is the dictionary's own temporary directory.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // Never the user's own keyring.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent/pelinart-test-bus"));
    process.setProcessEnvironment(env);
    process.start(
        QStringLiteral(PELINART_DICT_TOOL),
        QStringList{QStringLiteral("password"), QStringLiteral("--dictionary"), dictionary} +
            extra);
    process.write(input);
    // Closing the channel gives the tool end of input; the "no input" row depends on that, and
    // without it a tool reading to the end would wait out the timeout.
    process.closeWriteChannel();
    // Waits up to 60 seconds; on timeout the tool is killed and waited for again before its output
    // is read.
    const bool finished = process.waitForFinished(60000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// One entry is enough for a dictionary the tool can open and rewrite.
TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    return c;
}

} // namespace

class PasswordToolTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Silences every pelinart.* logging category in this process.
        QLoggingCategory::setFilterRules(QStringLiteral("pelinart.*=false"));
        // Where this process holds a dictionary, it stands for the running
        // program, and is named as the program is.
        ::prctl(PR_SET_NAME, "pelinart");
    }

    // Only the first line is the password; a trailing CR is dropped and a missing line break is
    // accepted.
    void newPasswordFromStandardInput_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("first line")
            << QByteArray("new secret\nignored\n") << QByteArray("new secret");
        QTest::newRow("no line break") << QByteArray("mật khẩu") << QByteArray("mật khẩu");
        QTest::newRow("carriage return")
            << QByteArray("new secret\r\n") << QByteArray("new secret");
    }
    // Beyond success, the new password must not be echoed on either stream, and afterwards only
    // the new password opens the file.
    void newPasswordFromStandardInput() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        TestDictionary dict(content());
        QVERIFY(dict.ok());
        const Run run = runPassword({}, dict.path(), input, dict.dir());
        QVERIFY2(run.exitCode == tools::Done, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("changed the password")));
        QVERIFY(!run.out.contains(QString::fromUtf8(expected)));
        QVERIFY(!run.err.contains(QString::fromUtf8(expected)));
        QVERIFY(TestDictionary::opensWith(dict.path(), expected));
        QVERIFY(!TestDictionary::opensWith(dict.path(), TestDictionary::password()));
    }

    // Input methods write Vietnamese marks composed or decomposed: the
    // password is kept composed, and opens typed either way.
    void newPasswordIsKeptComposed() {
        TestDictionary dict(content());
        QVERIFY(dict.ok());
        const QByteArray composed = QStringLiteral("mật khẩu").toUtf8();
        const QByteArray decomposed =
            QStringLiteral("mật khẩu").normalized(QString::NormalizationForm_D).toUtf8();
        // Fails if the literal were already decomposed, since then both byte arrays would be equal
        // and the test would prove nothing.
        QVERIFY(composed != decomposed);
        const Run run = runPassword({}, dict.path(), decomposed + "\n", dict.dir());
        QVERIFY2(run.exitCode == tools::Done, qPrintable(run.err));
        QVERIFY(TestDictionary::opensWith(dict.path(), composed));
        QVERIFY(TestDictionary::opensWith(dict.path(), decomposed));
        QVERIFY(!TestDictionary::opensWith(dict.path(), TestDictionary::password()));
    }

    // "how" picks the setup in refusals; an empty value means a plain run on the test dictionary.
    void refusals_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty line")
            << "" << QByteArray("\nlater\n") << int(tools::BadUsage) << "empty";
        QTest::newRow("no input") << "" << QByteArray() << int(tools::BadUsage)
                                  << "no new password";
        QTest::newRow("extra argument")
            << "extra" << QByteArray("x\n") << int(tools::BadUsage) << "Usage";
        QTest::newRow("in use") << "held" << QByteArray("x\n") << int(tools::InUse)
                                << "quit it first";
        QTest::newRow("missing") << "missing" << QByteArray("x\n") << int(tools::NoDictionary)
                                 << "does not exist";
        QTest::newRow("other password")
            << "other" << QByteArray("x\n") << int(tools::NoDictionary) << "password is wrong";
        // No later way of giving a password could carry these: the user
        // would be locked out.
        QTest::newRow("a NUL byte")
            << "" << QByteArray("ab\0cd\n", 6) << int(tools::BadUsage) << "control character";
        QTest::newRow("a tab") << "" << QByteArray("ab\tcd\n") << int(tools::BadUsage)
                               << "control character";
        QTest::newRow("not UTF-8")
            << "" << QByteArray("m\xe1t\n") << int(tools::BadUsage) << "not valid UTF-8";
    }
    // Every refusal must leave the file byte for byte as it was, still opening with the password
    // it held before the run.
    void refusals() {
        QFETCH(QString, how);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, says);
        TestDictionary dict(content());
        QVERIFY(dict.ok());
        QByteArray current = TestDictionary::password();
        // Gives the file another password first, so the tool's open is refused; current then
        // follows the password the file now holds. The scope of db ends with the block.
        if (how == QLatin1String("other")) {
            store::DictionaryDb db(dict.path(), current);
            current = "someone else's";
            QVERIFY(db.changePassword(current).ok);
        }
        // Hashed after any password change, so only the tool's run is compared.
        const QByteArray hash = fileHash(dict.path());
        QString path = dict.path();
        // Only the tool is pointed at the absent file; the hash and later checks still use the
        // real one.
        if (how == QLatin1String("missing"))
            path = dict.dir() + QStringLiteral("/none.dat");
        // Made in every case but opened only for "held", where the file must be in use while the
        // tool runs.
        store::DictionaryDb holder(dict.path(), current);
        if (how == QLatin1String("held"))
            QVERIFY(holder.openDictionary().ok);
        const QStringList extra =
            how == QLatin1String("extra") ? QStringList{QStringLiteral("more")} : QStringList{};

        const Run run = runPassword(extra, path, input, dict.dir());
        QCOMPARE(run.exitCode, status);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // Closed before the hash and the reopen, so the holder does not affect either.
        holder.close();
        QCOMPARE(fileHash(dict.path()), hash);
        QVERIFY(TestDictionary::opensWith(dict.path(), current));
    }
};

QTEST_GUILESS_MAIN(PasswordToolTest)
#include "test_passwordtool.moc"
