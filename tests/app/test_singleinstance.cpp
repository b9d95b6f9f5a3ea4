// The real program started twice by the same user: the second start asks
// the running copy to bring its board forward and ends with 0, and the first
// hears the request. Both run offscreen, with settings and data folders of
// their own and a small dictionary made here.
#include "tests/common/testdictionary.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

QProcessEnvironment environment(const QTemporaryDir& home, const TestDictionary& dict) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("PELINART_DICTIONARY"), dict.path());
    // No office is asked for anything, but never the user's own.
    env.insert(
        QStringLiteral("PELINART_OFFICE"),
        QStringLiteral("pipe,name=pelinart-nobody-%1").arg(QCoreApplication::applicationPid()));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pelinart.instance.info=true"));
    return env;
}

// Reads the process's output until it holds text or the process ends.
bool waitForOutput(QProcess& process, QByteArray& output, const QByteArray& text) {
    while (!output.contains(text)) {
        if (!process.waitForReadyRead(60000))
            return false;
        output += process.readAll();
    }
    return true;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartBringsTheFirstForward();
    void commandsReachTheRunningCopy_data();
    void commandsReachTheRunningCopy();
    void endsAsAQuitOnSignals_data();
    void endsAsAQuitOnSignals();
};

void SingleInstanceTest::secondStartBringsTheFirstForward() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    TestDictionaryContent content;
    content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    TestDictionary dict(content);
    const QProcessEnvironment env = environment(home, dict);

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(PELINART_PROGRAM), {});
    QVERIFY(first.waitForStarted());
    QByteArray firstOutput;
    QVERIFY2(waitForOutput(first, firstOutput, "waiting for other starts"),
             firstOutput.constData());

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(PELINART_PROGRAM), {});
    QVERIFY(second.waitForFinished(60000));
    const QByteArray secondOutput = second.readAll();
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QVERIFY2(second.exitCode() == 0, secondOutput.constData());
    QVERIFY2(secondOutput.contains("the running copy came forward"), secondOutput.constData());
    QVERIFY2(!secondOutput.contains("waiting for other starts"), secondOutput.constData());

    QVERIFY2(waitForOutput(first, firstOutput, "another start asked for the board"),
             firstOutput.constData());
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(60000));
}

void SingleInstanceTest::commandsReachTheRunningCopy_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("command");
    QTest::newRow("convert") << "--convert-selection"
                             << "convert-selection";
    QTest::newRow("readings") << "--readings-above"
                              << "readings-above";
}

// A desktop shortcut runs "pelinart --convert-selection": the running copy
// does it; a copy started with it does it once up.
void SingleInstanceTest::commandsReachTheRunningCopy() {
    QFETCH(QString, option);
    QFETCH(QString, command);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    TestDictionaryContent content;
    content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    TestDictionary dict(content);
    const QProcessEnvironment env = environment(home, dict);

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(PELINART_PROGRAM), {option});
    QVERIFY(first.waitForStarted());
    QByteArray firstOutput;
    QVERIFY2(waitForOutput(first, firstOutput, "waiting for other starts"),
             firstOutput.constData());
    // Started with the command: done once the program is up.
    QVERIFY2(waitForOutput(first, firstOutput, "running " + command.toUtf8()),
             firstOutput.constData());

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(PELINART_PROGRAM), {option});
    QVERIFY(second.waitForFinished(60000));
    const QByteArray secondOutput = second.readAll();
    QVERIFY2(second.exitCode() == 0, secondOutput.constData());
    QVERIFY2(!secondOutput.contains("waiting for other starts"), secondOutput.constData());
    QVERIFY2(waitForOutput(first, firstOutput, "another start asked to run " + command.toUtf8()),
             firstOutput.constData());
    firstOutput = firstOutput.mid(firstOutput.indexOf("another start asked to run"));
    QVERIFY2(waitForOutput(first, firstOutput, "running " + command.toUtf8()),
             firstOutput.constData());
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(60000));
}

void SingleInstanceTest::endsAsAQuitOnSignals_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A desktop that logs out sends SIGTERM, a closed terminal SIGHUP: the
// program ends as its Quit ends it (status 0, what is kept on quitting
// written), not killed by the signal.
void SingleInstanceTest::endsAsAQuitOnSignals() {
    QFETCH(int, signal);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    TestDictionaryContent content;
    content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    TestDictionary dict(content);
    QProcessEnvironment env = environment(home, dict);
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("pelinart.instance.info=true\npelinart.signals.info=true"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(PELINART_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    QByteArray output;
    QVERIFY2(waitForOutput(program, output, "waiting for other starts"), output.constData());
    ::kill(static_cast<pid_t>(program.processId()), signal);
    QVERIFY(program.waitForFinished(60000));
    output += program.readAll();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(output.contains("received: quitting"), output.constData());
}

QTEST_MAIN(SingleInstanceTest)
#include "test_singleinstance.moc"
