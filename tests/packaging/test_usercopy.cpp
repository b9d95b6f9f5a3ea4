// The programs as an installed copy runs them, with a user who has no
// dictionary yet: asking for help or giving a wrong command line leaves the
// data folder alone; the first real use of the dictionary makes the user's
// copy of the bundled one, once.
#include "tests/common/testdictionary.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

TestDictionaryContent oneEntry(const QString& reading, const QString& character) {
    TestDictionaryContent content;
    content.entries.push_back({reading, character, QStringLiteral("meaning")});
    return content;
}

// <root>/bin holds the programs, <root>/share/pelinart the bundled dictionary,
// <root>/data is the user's XDG_DATA_HOME.
class Installed {
public:
    Installed() : root_(QStringLiteral(PELINART_TEST_WORK_DIR "/usercopy-XXXXXX")) {}

    // Hard-links (or copies) the built programs into bin: they look for their
    // dictionary relative to their own path, which a symbolic link would not change.
    bool installPrograms() const {
        if (!root_.isValid() || !QDir().mkpath(programDir()))
            return false;
        for (const char* program : {PELINART_PROGRAM, PELINART_DICT_TOOL, PELINART_LOOKUP_TOOL}) {
            const QString from = QString::fromUtf8(program);
            const QString to = QDir(programDir()).filePath(QFileInfo(from).fileName());
            if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) !=
                    0 &&
                !QFile::copy(from, to))
                return false;
        }
        // The data home is made empty here, so an empty dataHomeContent() later means the program
        // under test added nothing, not that the folder was never there.
        return QDir().mkpath(dataHome());
    }
    bool installBundled(const TestDictionary& dictionary) const {
        // QFile::copy does not overwrite an existing file, so the old bundled dictionary is
        // removed first; this is what lets firstUseCopiesOnce put a second release over the first.
        QFile::remove(bundled());
        return QDir().mkpath(QFileInfo(bundled()).path()) &&
               QFile::copy(dictionary.path(), bundled());
    }

    QString programDir() const { return root_.filePath(QStringLiteral("bin")); }
    QString bundled() const { return root_.filePath(QStringLiteral("share/pelinart/zor.dat")); }
    QString dataHome() const { return root_.filePath(QStringLiteral("data")); }
    // Built from dataHome() as the path the programs are expected to use under XDG_DATA_HOME; the
    // help test compares it character for character with what the program prints.
    QString userCopy() const { return dataHome() + QStringLiteral("/pelinart/zor.dat"); }
    QString file(const QString& name) const { return root_.filePath(name); }

    // Everything under the data home, to show that nothing was made there.
    QStringList dataHomeContent() const {
        QStringList found;
        const QDir dir(dataHome());
        // Hidden is included so a dot-file or dot-folder left by the program still shows up; only
        // the top level is listed, which is enough because anything deeper needs a top-level
        // entry.
        for (const QFileInfo& entry :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            found << entry.fileName();
        return found;
    }

    Run run(const QString& program, const QStringList& arguments,
            const QStringList& environment = {}) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables are dropped so the developer's own settings cannot choose the dictionary
        // or password for the child; a test that needs one passes it in environment.
        env.remove(QStringLiteral("PELINART_DICTIONARY"));
        env.remove(QStringLiteral("PELINART_PASSWORD"));
        // Each setting is split at its first '=': "PELINART_PASSWORD=" gives the name with an
        // empty value, and "A=b=c" would give A the value "b=c".
        for (const QString& setting : environment)
            env.insert(setting.section(QLatin1Char('='), 0, 0),
                       setting.section(QLatin1Char('='), 1));
        // Set after the caller's settings, so the data home always points into the temporary root
        // whatever a test passes.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        // The offscreen platform lets the GUI program run where there is no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QDir(programDir()).filePath(program), arguments);
        // A child still running after 60 seconds is killed; the second wait then reaps it, and its
        // CrashExit status becomes exitCode -1 below.
        if (!process.waitForFinished(60000))
            process.kill();
        process.waitForFinished();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private:
    QTemporaryDir root_;
};

} // namespace

class TestUserCopy : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the program under bin, its arguments, and whether exit code 0 is expected: no
    // operands, an unknown option and an unknown or incomplete subcommand must fail, help and
    // version must succeed.
    void nothingMadeWithoutUse_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("succeeds");
        const QString app = QStringLiteral("pelinart");
        const QString dict = QStringLiteral("pelinart-dict");
        const QString lookup = QStringLiteral("pelinart-lookup");
        QTest::newRow("pelinart --help") << app << QStringList{"--help"} << true;
        QTest::newRow("pelinart --version") << app << QStringList{"--version"} << true;
        QTest::newRow("pelinart --bogus") << app << QStringList{"--bogus"} << false;
        QTest::newRow("pelinart-dict") << dict << QStringList{} << false;
        QTest::newRow("pelinart-dict --bogus") << dict << QStringList{"--bogus"} << false;
        QTest::newRow("pelinart-dict --help") << dict << QStringList{"--help"} << true;
        QTest::newRow("pelinart-dict frobnicate") << dict << QStringList{"frobnicate"} << false;
        QTest::newRow("pelinart-dict build") << dict << QStringList{"build"} << false;
        QTest::newRow("pelinart-dict import") << dict << QStringList{"import"} << false;
        QTest::newRow("pelinart-lookup") << lookup << QStringList{} << false;
        QTest::newRow("pelinart-lookup --bogus") << lookup << QStringList{"--bogus"} << false;
        QTest::newRow("pelinart-lookup --help") << lookup << QStringList{"--help"} << true;
    }
    void nothingMadeWithoutUse() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, succeeds);
        Installed installed;
        TestDictionary release(oneEntry(QStringLiteral("nam"), QStringLiteral("南")));
        // The bundled dictionary is installed so that any copy the program tried to make would
        // have something to copy from; its absence cannot explain an empty data home.
        QVERIFY(release.ok() && installed.installPrograms() && installed.installBundled(release));

        const Run run = installed.run(program, arguments);
        // Only success against failure is checked, not a particular code; the error output is
        // shown when the expectation is missed.
        QVERIFY2((run.exitCode == 0) == succeeds, qPrintable(run.err));
        // Runs that pass and runs that fail alike must leave the data home as installPrograms made
        // it.
        QCOMPARE(installed.dataHomeContent(), QStringList());
    }

    // The help names the copy that will be used, without making it.
    void helpNamesTheUserCopy() {
        Installed installed;
        TestDictionary release(oneEntry(QStringLiteral("nam"), QStringLiteral("南")));
        QVERIFY(release.ok() && installed.installPrograms() && installed.installBundled(release));

        const Run run = installed.run(QStringLiteral("pelinart"), {QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        // The printed text must contain the exact userCopy() path, <root>/data/pelinart/zor.dat,
        // which comes from XDG_DATA_HOME.
        QVERIFY2(run.out.contains(QStringLiteral("Dictionary in use: ") + installed.userCopy()),
                 qPrintable(run.out));
        QVERIFY(!QFileInfo::exists(installed.userCopy()));
    }

    void firstUseCopiesOnce() {
        Installed installed;
        TestDictionary release(oneEntry(QStringLiteral("nam"), QStringLiteral("南")));
        TestDictionary nextRelease(oneEntry(QStringLiteral("bắc"), QStringLiteral("北")));
        QVERIFY(release.ok() && nextRelease.ok());
        QVERIFY(installed.installPrograms() && installed.installBundled(release));

        // The lookup is the first real use: it must make the copy and answer from it.
        Run run = installed.run(QStringLiteral("pelinart-lookup"), {QStringLiteral("nam")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("南")));
        // Equal hashes mean the copy is byte for byte the bundled file.
        QCOMPARE(fileHash(installed.userCopy()), fileHash(installed.bundled()));
        // Just one folder in the data home, and below it no other visible file than zor.dat.
        QCOMPARE(installed.dataHomeContent(), QStringList{QStringLiteral("pelinart")});
        QCOMPARE(QDir(installed.dataHome() + QStringLiteral("/pelinart")).entryList(QDir::Files),
                 QStringList{QStringLiteral("zor.dat")});

        // A newer bundled dictionary does not replace the user's copy.
        const QByteArray copied = fileHash(installed.userCopy());
        // The bundled file is replaced by the second release, whose only entry differs, so
        // anything read from it would show up in the export.
        QVERIFY(installed.installBundled(nextRelease));
        const QString list = installed.file(QStringLiteral("list.tsv"));
        // A second program is used, so the check covers pelinart-dict finding the copy that the
        // lookup tool made.
        run = installed.run(QStringLiteral("pelinart-dict"), {QStringLiteral("export"), list});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The copy's bytes are unchanged, and the export holds the first release's reading and
        // character separated by a tab, never the second release's character.
        QCOMPARE(fileHash(installed.userCopy()), copied);
        QFile exported(list);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(exported.readAll());
        QVERIFY(text.contains(QStringLiteral("nam\t南")));
        QVERIFY(!text.contains(QStringLiteral("北")));
    }

    // pelinart-dict on a dictionary named on its command line opens that one
    // and makes no copy of the bundled one.
    void namedDictionaryMakesNoCopy() {
        Installed installed;
        TestDictionary release(oneEntry(QStringLiteral("nam"), QStringLiteral("南")));
        TestDictionary own(oneEntry(QStringLiteral("bắc"), QStringLiteral("北")));
        QVERIFY(installed.installPrograms() && installed.installBundled(release));

        // own.tsv is written in the root, outside the data home, so the export itself cannot upset
        // the emptiness check.
        const Run run = installed.run(QStringLiteral("pelinart-dict"),
                                      {QStringLiteral("export"), installed.file("own.tsv"),
                                       QStringLiteral("--dictionary"), own.path()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(installed.dataHomeContent(), QStringList());
    }

    // What is wrong with the user's copy is said as it is: not as an update
    // that failed (the check for one opens the copy first), and a change
    // that was cut short is undone and said, as for any dictionary.
    void problemsOfTheCopyAreSaidAsSuch_data() {
        // Each row gives the problem to cause, the lookup's expected exit code, and a phrase its
        // error output must contain.
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("wrong password") << "wrong" << 4 << "its password is wrong";
        QTest::newRow("empty password") << "empty" << 4 << "PELINART_PASSWORD is set but empty";
        // An interrupted change still ends in 0: the change is undone and the lookup goes on to
        // answer.
        QTest::newRow("an interrupted change")
            << "journal" << 0 << "was interrupted before it was finished; it was undone";
    }
    void problemsOfTheCopyAreSaidAsSuch() {
        QFETCH(QString, problem);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        Installed installed;
        TestDictionary release(oneEntry(QStringLiteral("nam"), QStringLiteral("南")));
        QVERIFY(release.ok() && installed.installPrograms() && installed.installBundled(release));
        // This first lookup makes the user's copy, so the run below opens a copy that already
        // exists.
        Run run = installed.run(QStringLiteral("pelinart-lookup"), {QStringLiteral("nam")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        QStringList environment;
        if (problem == "wrong") {
            environment << QStringLiteral("PELINART_PASSWORD=not the password");
        } else if (problem == "empty") {
            // Nothing after '=', which run() turns into a variable that is set with an empty
            // value, not an absent one.
            environment << QStringLiteral("PELINART_PASSWORD=");
        } else {
            QProcess killed;
            // A helper starts an import on the copy with the test password and is expected to
            // crash partway, leaving the change unfinished.
            killed.start(QStringLiteral(PELINART_INTERRUPTED_WRITER),
                         {QStringLiteral("import"), installed.userCopy(),
                          QString::fromUtf8(TestDictionary::password())});
            QVERIFY(killed.waitForFinished(60000));
            QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
            // A non-empty journal beside the copy is what marks the change as cut short; without
            // it this row would test nothing.
            QVERIFY(QFileInfo(installed.userCopy() + "-journal").size() > 0);
        }
        run =
            installed.run(QStringLiteral("pelinart-lookup"), {QStringLiteral("nam")}, environment);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        // These phrases belong to the wording of a failed update; the copy's own problem must not
        // be reported that way.
        QVERIFY2(!run.err.contains("brought up to date") && !run.err.contains("reported error"),
                 qPrintable(run.err));
        if (problem == "journal")
            QVERIFY(run.out.contains(QStringLiteral("南")));
    }

    // No bundled dictionary to copy: the tool says so and fails.
    void failedCopyIsReported() {
        Installed installed;
        // No bundled dictionary is installed, so the first use has nothing to copy.
        QVERIFY(installed.installPrograms());

        const Run run = installed.run(QStringLiteral("pelinart-lookup"), {QStringLiteral("nam")});
        QCOMPARE(run.exitCode, 4); // the dictionary is missing
        // The error must both say that the copy failed and name the bundled path it tried to copy
        // from.
        QVERIFY2(run.err.contains(QStringLiteral("copy of the dictionary could not be made")) &&
                     run.err.contains(installed.bundled()),
                 qPrintable(run.err));
        // A failed copy leaves no file behind at the user's path.
        QVERIFY(!QFileInfo::exists(installed.userCopy()));
    }
};

QTEST_GUILESS_MAIN(TestUserCopy)
#include "test_usercopy.moc"
