// OfficeLauncher: its command line, a failed start, and a real start after
// which the bridge works with no further setup.
#include "bridge/officebridge.h"
#include "bridge/officelauncher.h"
#include "tests/support/officefixture.h"
#include "tests/support/processgroup.h"
#include "tests/support/virtualdisplay.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

namespace {

// Returns the login name of the effective user, or a null string when the passwd database has no
// entry for that uid; the expected default pipe name is built from it.
QString userName() {
    const passwd* entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

class OfficeLauncherTest : public QObject {
    Q_OBJECT

private slots:
    void defaultConnection_data();
    void defaultConnection();
    void arguments_data();
    void arguments();
    void failsWithoutProgram();
    void startedOfficeServesBridge();
};

// Each row pairs a value for $PELINART_OFFICE with the connection every reader should report: a
// set value is used with surrounding spaces trimmed, so "  pipe,name=writer " becomes
// "pipe,name=writer".
void OfficeLauncherTest::defaultConnection_data() {
    QTest::addColumn<QByteArray>("configured");
    QTest::addColumn<QString>("expected");

    QTest::newRow("socket") << QByteArray("socket,host=127.0.0.1,port=2002")
                            << QStringLiteral("socket,host=127.0.0.1,port=2002");
    QTest::newRow("pipe, spaces around")
        << QByteArray("  pipe,name=writer ") << QStringLiteral("pipe,name=writer");
    // Unset or empty: a pipe of this user's own, so users of one machine do
    // not reach each other's office.
    QTest::newRow("unset") << QByteArray()
                           << QStringLiteral("pipe,name=pelinart-%1").arg(userName());
    // QByteArray("") is not null, so this row sets the variable to an empty value, while the row
    // above leaves it unset; both must fall back to the per-user pipe.
    QTest::newRow("empty") << QByteArray("")
                           << QStringLiteral("pipe,name=pelinart-%1").arg(userName());
}

// $PELINART_OFFICE chooses where both the bridge and the launcher look.
void OfficeLauncherTest::defaultConnection() {
    QFETCH(QByteArray, configured);
    QFETCH(QString, expected);

    // A null result means the variable was unset, which lets the guard tell "unset" apart from
    // "set but empty" when restoring.
    const QByteArray saved = qgetenv("PELINART_OFFICE");
    // The guard also runs when a QCOMPARE fails and returns early, so later rows and later tests
    // always start from the caller's environment.
    const auto restore = qScopeGuard([&] {
        if (saved.isNull())
            qunsetenv("PELINART_OFFICE");
        else
            qputenv("PELINART_OFFICE", saved);
    });
    if (configured.isNull())
        qunsetenv("PELINART_OFFICE");
    else
        qputenv("PELINART_OFFICE", configured);

    // All three readers must agree: the static default, a launcher built with no connection, and a
    // bridge built with no connection.
    QCOMPARE(OfficeBridge::defaultConnection(), expected);
    QCOMPARE(OfficeLauncher().connection(), expected);
    QCOMPARE(OfficeBridge().connection(), expected);
}

// A bare connection gets ";urp;StarOffice.ComponentContext" appended; one that already ends with
// that suffix is passed through, not doubled.
void OfficeLauncherTest::arguments_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("accept");

    QTest::newRow("pipe") << QStringLiteral("pipe,name=pelinart-an")
                          << QStringLiteral(
                                 "--accept=pipe,name=pelinart-an;urp;StarOffice.ComponentContext");
    QTest::newRow("socket")
        << QStringLiteral("socket,host=127.0.0.1,port=2002")
        << QStringLiteral(
               "--accept=socket,host=127.0.0.1,port=2002;urp;StarOffice.ComponentContext");
    QTest::newRow("full accept string")
        << QStringLiteral("pipe,name=x;urp;StarOffice.ComponentContext")
        << QStringLiteral("--accept=pipe,name=x;urp;StarOffice.ComponentContext");
}

void OfficeLauncherTest::arguments() {
    QFETCH(QString, connection);
    QFETCH(QString, accept);

    const OfficeLauncher launcher(connection);
    // The argument list is compared as a whole, so its order is part of the contract: --writer,
    // then --norestore, then the accept string.
    QCOMPARE(launcher.arguments(),
             (QStringList{QStringLiteral("--writer"), QStringLiteral("--norestore"), accept}));
}

void OfficeLauncherTest::failsWithoutProgram() {
    // The second argument is the program to run; a path that does not exist must make start()
    // return false rather than report a started office.
    const OfficeLauncher launcher(QStringLiteral("pipe,name=unused"),
                                  QStringLiteral("/nonexistent/soffice"));
    QVERIFY(!launcher.start());
}

// What a user gets from "Start Writer": an office the bridge can write into.
void OfficeLauncherTest::startedOfficeServesBridge() {
    VirtualDisplay display;
    QVERIFY2(display.start(), qPrintable(display.lastError()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    // The detached office inherits this environment: a private home (so a
    // private profile) and the private display.
    const QList<QByteArray> names{"HOME", "XDG_CONFIG_HOME", "DISPLAY", "SAL_USE_VCLPLUGIN",
                                  "TMPDIR"};
    QHash<QByteArray, QByteArray> saved;
    for (const QByteArray& name : names)
        saved.insert(name, qgetenv(name.constData()));
    const auto restore = qScopeGuard([&] {
        for (const QByteArray& name : names) {
            if (saved.value(name).isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), saved.value(name));
        }
    });
    // HOME and TMPDIR both point into the temporary directory, and XDG_CONFIG_HOME is cleared so
    // the profile lands under $HOME/.config; "gen" picks the plain X11 backend so it draws on the
    // set DISPLAY.
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("TMPDIR", home.path().toLocal8Bit());
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("SAL_USE_VCLPLUGIN", "gen");

    // The pipe name carries this process id, so two test runs at once use different pipes; pid
    // 4242 gives "pipe,name=pelinart-launch-4242".
    const QString connection = QStringLiteral("pipe,name=pelinart-launch-%1").arg(getpid());
    const OfficeLauncher launcher(connection);
    qint64 pid = 0;
    QVERIFY(launcher.start(&pid));
    // The group is taken before the guard is set up, so the guard can end the office together with
    // any processes it started.
    const qint64 group = ProcessGroup::groupOf(pid);
    // The guard exists only once start() has succeeded; removePipeFiles gets the pipe name (the
    // text after '=', e.g. "pelinart-launch-4242") and the profile directory as an encoded file
    // URL.
    const auto stopOffice = qScopeGuard([&] {
        QVERIFY(ProcessGroup::kill(group));
        // The office took $HOME/.config/libreoffice/4 as its profile.
        OfficeFixture::removePipeFiles(
            connection.section(QLatin1Char('='), 1),
            QUrl::fromLocalFile(home.filePath(QStringLiteral(".config/libreoffice/4")))
                .toString(QUrl::FullyEncoded));
    });
    // The office must sit in a process group of its own, separate from the test runner's, so
    // killing that group cannot end the test itself.
    QVERIFY(group > 0);
    QVERIFY(group != getpgrp());

    OfficeBridge bridge(connection);
    // Polled for up to 60 seconds, since a fresh profile makes the first start slow; no further
    // setup is done between start() and this bridge.
    QTRY_VERIFY_WITH_TIMEOUT(bridge.hasWriterDocument(), 60000);
    // A character beyond the BMP in a named font is inserted; on failure the result's detail is
    // printed.
    const SendResult result = bridge.insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB"));
    QVERIFY2(result.ok(), qPrintable(result.detail));
}

QTEST_GUILESS_MAIN(OfficeLauncherTest)
#include "test_officelauncher.moc"
