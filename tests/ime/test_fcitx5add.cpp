// pelinart-fcitx5-add against a real fcitx5 on a private session bus (one
// that starts nothing by itself): the input method goes into the current
// group once and is then said to be there; without fcitx5, or without a bus,
// the command says so plainly and starts nothing.
#include "tests/ime/privatebus.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The build folder comes first in fcitx5's addon and data paths, so fcitx5 loads this build's
// input method rather than an installed one.
const QString buildDir = QStringLiteral(PELINART_BUILD_DIR);

// A user who installed the input method but never added it: the group holds
// the keyboard alone.
const QByteArray keyboardOnly = "[Groups/0]\n"
                                "Name=Default\n"
                                "Default Layout=us\n"
                                "DefaultIM=keyboard-us\n"
                                "\n"
                                "[Groups/0/Items/0]\n"
                                "Name=keyboard-us\n"
                                "Layout=\n"
                                "\n"
                                "[GroupOrder]\n"
                                "0=Default\n";

// exitCode stays -1 when the tool did not finish in time or did not exit normally, so no real exit
// code can be mistaken for it.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// QtTest runs the slots in the order they are declared, so the tests that expect no fcitx5 on the
// bus run before addsTheInputMethodOnce starts one.
class Fcitx5AddTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    QProcess bus_;
    QString busAddress_;

    // Built fresh from the system environment on each call, so a test may change its copy freely.
    // Home, configuration and data all live in the temporary folder, and only the private bus is
    // reachable.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // Waits at most 30 s and kills the tool after that. The output is read only once it has
    // finished, so a killed run still returns whatever it printed.
    Run add(const QProcessEnvironment& env, const QStringList& arguments = {}) {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(PELINART_FCITX5_ADD), arguments);
        const bool finished = tool.waitForFinished(30000);
        if (!finished)
            tool.kill();
        return {finished && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

private slots:
    // The bus configuration is written into the temporary home. An empty address fails the whole
    // test case before any test runs.
    void initTestCase() {
        QVERIFY(home_.isValid());
        busAddress_ = startPrivateBus(bus_, home_.path(), QProcessEnvironment::systemEnvironment());
        QVERIFY(!busAddress_.isEmpty());
    }

    void cleanupTestCase() {
        bus_.kill();
        bus_.waitForFinished(5000);
    }

    // An address whose socket path does not exist stands for "no bus"; the tool must exit with 2
    // rather than the 1 it gives when fcitx5 is not running.
    void saysWhenThereIsNoBus() {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent/pelinart-test-bus"));
        const Run run = add(env);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("there is no D-Bus session here"), qPrintable(run.err));
    }

    // Its usage and what it says follow the locale: Vietnamese under a
    // Vietnamese one, English under one with no translation.
    void speaksTheLocalesLanguage_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Each row checks the text against standard output and standard error together, since
        // usage and errors go to different streams.
        QTest::addColumn<QString>("said"); // on standard output or error
        QTest::newRow("usage, Vietnamese")
            << "vi_VN.UTF-8" << QStringList{"--help"} << 0 << "Cách dùng: pelinart-fcitx5-add";
        QTest::newRow("usage, German")
            << "de_DE.UTF-8" << QStringList{"--help"} << 0 << "Usage: pelinart-fcitx5-add";
        QTest::newRow("not running, Vietnamese")
            << "vi_VN.UTF-8" << QStringList{} << 1 << "fcitx5 không chạy";
        QTest::newRow("not running, German")
            << "de_DE.UTF-8" << QStringList{} << 1 << "fcitx5 is not running";
    }
    // LANGUAGE is removed because it would otherwise override LC_ALL and LANG in choosing the
    // translation. German has no translation here, so it falls back to English.
    void speaksTheLocalesLanguage() {
        QFETCH(QString, lang);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("LC_ALL"), lang);
        env.insert(QStringLiteral("LANG"), lang);
        env.remove(QStringLiteral("LANGUAGE"));
        const Run run = add(env, arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
    }

    // The bus is up but nothing owns fcitx5's name on it yet.
    void saysWhenFcitx5IsNotRunning() {
        const Run run = add(environment());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("fcitx5 is not running"), qPrintable(run.err));
    }

    void addsTheInputMethodOnce() {
        // The profile under XDG_CONFIG_HOME starts fcitx5 with a group that holds only the
        // keyboard.
        QVERIFY(writeFile(home_.filePath(QStringLiteral("config/fcitx5/profile")), keyboardOnly));
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("FCITX_ADDON_DIRS"),
                   buildDir + QStringLiteral("/lib/fcitx5:/usr/lib/x86_64-linux-gnu/fcitx5"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), buildDir + QStringLiteral("/share:/usr/share"));
        QProcess fcitx;
        fcitx.setProcessEnvironment(env);
        fcitx.setProcessChannelMode(QProcess::MergedChannels);
        // Only the dbus, keyboard and pelinart addons are loaded, which keeps startup short and
        // the log free of other addons.
        fcitx.start(QStringLiteral("fcitx5"), {QStringLiteral("--disable=all"),
                                               QStringLiteral("--enable=dbus,keyboard,pelinart")});
        QVERIFY(fcitx.waitForStarted());
        QByteArray log;
        const QDeadlineTimer deadline(30000);
        // Each wait gets only what remains of the 30 s deadline. On a timeout, the log gathered so
        // far becomes the failure message.
        while (!log.contains("Loaded addon dbus")) {
            QVERIFY2(!deadline.hasExpired() &&
                         fcitx.waitForReadyRead(int(deadline.remainingTime())),
                     log.constData());
            log += fcitx.readAll();
        }
        // Up to 50 retries 100 ms apart, about 5 s in all, for as long as the tool still reports
        // "not running".
        Run run = add(environment());
        // fcitx5 may take a moment to own its name after loading the addon.
        for (int tries = 0; run.exitCode == 1 && run.err.contains("not running") && tries < 50;
             ++tries) {
            QTest::qWait(100);
            run = add(environment());
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains("Added Hán Nôm (Pelinart) to the input method group \"Default\""),
                 qPrintable(run.out));
        // A second run must change nothing, yet still exit with 0.
        run = add(environment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains("already in the input method group \"Default\""),
                 qPrintable(run.out));
        // Kills fcitx5 here only; a failed QVERIFY above returns early and leaves it running until
        // the QProcess is destroyed.
        fcitx.kill();
        fcitx.waitForFinished(5000);
    }
};

// No GUI application is needed, since the test only runs processes and talks over D-Bus.
QTEST_GUILESS_MAIN(Fcitx5AddTest)
#include "test_fcitx5add.moc"
