// One memory, end to end: the program's session and editor over a copy of
// the bundled dictionary, the tools run as the user runs them, and the input
// method inside a real fcitx5 (fcitx5's test front end, driven from another
// process), all with one private home. What the user teaches one side, the
// other knows; with sharing off, neither does, and the shared folder holds no
// entry of the user's; no meaning of the user's ever leaves the dictionary.
#include "bridge/recordingbridge.h"
#include "lookup/programshare.h"
#include "secrets/builtinpassword.h"
#include "shell/editorcontroller.h"
#include "shell/ranking.h"
#include "shell/session.h"
#include "store/dictionarydb.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString buildDir = QStringLiteral(PELINART_BUILD_DIR);
const QByteArray secretMeanings[] = {"bí mật của tôi", "nghĩa riêng", "chỉ tôi biết"};

// The program as it runs: the dictionary held, the session, sharing through
// the folder the program uses.
struct Program {
    explicit Program(const QString& dictionary, const QString& shared)
        : db(dictionary, secrets::BuiltinPassword::value()),
          session(db, std::make_unique<RecordingBridge>()), editor(db, session.ranking()) {
        opened = db.openDictionary().ok;
        session.ranking().setSharedFolder(shared);
    }
    // The character the next look-up of reading puts first.
    QString first(const QString& reading) {
        lookup::LookupEngine* engine = session.ranking().index();
        if (!engine)
            return {};
        const auto found = engine->findHan(reading);
        return found.empty() ? QString() : lookup::qText(found.han(0));
    }

    store::DictionaryDb db;
    Session session;
    EditorController editor;
    bool opened = false;
};

} // namespace

class SharingTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    QTemporaryDir logs_;
    QString dictionary_;
    QProcess ime_;

    QString shared() const { return home_.filePath(QStringLiteral("data/pelinart")); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), buildDir + QStringLiteral("/share"));
        env.insert(QStringLiteral("PELINART_DICTIONARY"), dictionary_);
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        return env;
    }

    // One command to the input method, its one-line answer.
    QString ime(const QString& command) {
        ime_.write(command.toUtf8() + '\n');
        while (!ime_.canReadLine()) {
            if (!ime_.waitForReadyRead(60000))
                return QStringLiteral("(no answer)");
        }
        return QString::fromUtf8(ime_.readLine()).chopped(1);
    }

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run tool(const QString& name, const QStringList& args, const QByteArray& input = {}) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(buildDir + QStringLiteral("/bin/") + name, args);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // The character pelinart-lookup lists first for reading.
    QString lookupFirst(const QString& reading) {
        const Run run = tool(QStringLiteral("pelinart-lookup"), {reading});
        for (const QString& line : run.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("  1  ")))
                return line.mid(5).section(QLatin1Char('\t'), 0, 0);
        }
        return {};
    }
    Run import(const QByteArray& list) {
        return tool(QStringLiteral("pelinart-dict"),
                    {QStringLiteral("import"), QStringLiteral("-")}, list);
    }
    // Every file under the home but the dictionary and its backups.
    QStringList filesHolding(const QByteArray& text) const {
        QStringList holding;
        QDirIterator it(home_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).fileName().startsWith(QLatin1String("zor.dat")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                holding << path;
        }
        return holding;
    }
    void noMeaningLeavesTheDictionary() {
        for (const QByteArray& meaning : secretMeanings)
            QVERIFY2(filesHolding(meaning).isEmpty(),
                     qPrintable(filesHolding(meaning).join(QLatin1Char(' '))));
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // The program's settings and shared folder are the test's own, here
        // and in every process it starts.
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        dictionary_ = home_.filePath(QStringLiteral("zor.dat"));
        QVERIFY(QFile::copy(buildDir + QStringLiteral("/bin/zor.dat"), dictionary_));
        QFile::setPermissions(dictionary_, QFile::ReadOwner | QFile::WriteOwner);
        ime_.setProcessEnvironment(environment());
        // What fcitx5 logs, for a look when something failed.
        ime_.setStandardErrorFile(logs_.filePath(QStringLiteral("fcitx5.log")));
        ime_.start(buildDir + QStringLiteral("/bin/pelinart_test_fcitx5driver"));
        QVERIFY(ime_.waitForStarted());
        QCOMPARE(ime(QStringLiteral("start")), QStringLiteral("ok"));
    }

    void cleanupTestCase() {
        ime(QStringLiteral("quit"));
        ime_.closeWriteChannel();
        if (!ime_.waitForFinished(30000))
            ime_.kill();
    }

    // An entry added in the program's editor while it runs is typed in the
    // input method, without restarting it.
    void entryAddedInTheProgramIsTyped() {
        Program program(dictionary_, shared());
        QVERIFY(program.opened);
        QVERIFY(program.editor.add({"zzqa", "𠀋", QString::fromUtf8(secretMeanings[0])}).ok);
        QCOMPARE(ime(QStringLiteral("wait zzqa 𠀋")), QStringLiteral("yes"));
        noMeaningLeavesTheDictionary();
    }

    // An entry imported while the program is not running, too.
    void entryImportedByTheToolIsTyped() {
        const Run run = import("viet\than\tnghia\nzzqb\t𠀌\t" + secretMeanings[1] + "\n");
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(ime(QStringLiteral("wait zzqb 𠀌")), QStringLiteral("yes"));
        QCOMPARE(ime(QStringLiteral("wait zzqa 𠀋")), QStringLiteral("yes"));
        noMeaningLeavesTheDictionary();
    }

    // A pick in the input method comes first in the program's next look-up
    // of that reading (read while it runs, and at its next start) and in
    // pelinart-lookup's.
    void inputMethodPickComesFirstInTheProgram() {
        const QString picked = ime(QStringLiteral("pick nam 4"));
        QVERIFY(!picked.isEmpty());
        QVERIFY(
            QTest::qWaitFor([&] { return lookupFirst(QStringLiteral("nam")) == picked; }, 30000));
        {
            Program program(dictionary_, shared());
            QVERIFY(program.opened);
            QCOMPARE(program.first(QStringLiteral("nam")), picked);
            // Another pick while the program runs: its folder watch reads it.
            const QString next = ime(QStringLiteral("pick nam 5"));
            QVERIFY(!next.isEmpty() && next != picked);
            QTRY_COMPARE_WITH_TIMEOUT(program.first(QStringLiteral("nam")), next, 30000);
            // A pick in the program goes the other way.
            program.session.ranking().picked(QStringLiteral("nam"), picked);
            QVERIFY(program.session.ranking().flush());
            QCOMPARE(program.first(QStringLiteral("nam")), picked);
            QCOMPARE(ime(QStringLiteral("first nam ") + picked), QStringLiteral("yes"));
        }
    }

    // Syllables written together, both ways: a line sent in the program comes
    // out the same in the input method's whole phrases, and the pairs of a
    // line committed there are known to the program.
    void pairsWrittenTogetherAreShared() {
        // Not what the counted lines make of it.
        QVERIFY(ime(QStringLiteral("showline nam_nuwx")) != QStringLiteral("南女"));
        {
            Program program(dictionary_, shared());
            QVERIFY(program.opened);
            // What the window learns of "nam nữ" sent as 南女.
            QVERIFY(program.session.ranking().index());
            program.session.ranking().picked(QStringLiteral("nam nữ"), QStringLiteral("南女"));
            QVERIFY(program.session.ranking().flush());
            QCOMPARE(ime(QStringLiteral("line nam_nuwx 南女")), QStringLiteral("yes"));

            const QString committed = ime(QStringLiteral("sendline phuwowng_nam"));
            QCOMPARE(committed.toUcs4().size(), 2);
            QTRY_VERIFY_WITH_TIMEOUT(program.session.ranking().index()->learnedCount(
                                         "phương nam", committed.toStdString()) > 0,
                                     30000);
        }
    }

    // A learned choice imported with the tool comes first in the input method.
    void importedPickComesFirstInTheInputMethod() {
        const QStringList offered = ime(QStringLiteral("candidates nguwowif")).split(' ');
        QVERIFY(offered.size() >= 4);
        const QString chosen = offered.at(3);
        const Run run = import("viet\than\tnghia\n[picks]\nviet\than\tcount\nngười\t" +
                               chosen.toUtf8() + "\t50\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(ime(QStringLiteral("first nguwowif ") + chosen), QStringLiteral("yes"));
    }

    // "Don't put this first" in the program on a pick of the input method's,
    // just after another pick there that the input method has not saved
    // yet: only the pick taken back goes, on both sides; the other stays,
    // on both sides.
    void takingBackKeepsTheOtherSidesLatestPicks() {
        Program program(dictionary_, shared());
        QVERIFY(program.opened);
        const QString taken = ime(QStringLiteral("pick tooi 2"));
        QVERIFY(!taken.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(program.first(QStringLiteral("tôi")), taken, 30000);
        // Saved by the input method a moment after it is made: not yet.
        const QString late = ime(QStringLiteral("pick vieetj 2"));
        QVERIFY(!late.isEmpty());
        program.session.ranking().dontPutFirst(QStringLiteral("tôi"), taken);
        QVERIFY(program.first(QStringLiteral("tôi")) != taken);
        QTRY_VERIFY_WITH_TIMEOUT(
            ime(QStringLiteral("candidates tooi")).split(QLatin1Char(' ')).value(0) != taken,
            30000);
        QTRY_COMPARE_WITH_TIMEOUT(program.first(QStringLiteral("việt")), late, 30000);
        // Once the input method has saved and read the program's file again.
        QTest::qWait(3000);
        QCOMPARE(ime(QStringLiteral("first vieetj ") + late), QStringLiteral("yes"));
        QCOMPARE(program.first(QStringLiteral("việt")), late);
        QVERIFY(program.first(QStringLiteral("tôi")) != taken);
    }

    // Sharing off on both sides: the program's file goes, and with it what
    // the input method knew of the user's entries; what either side learns
    // stays there; no file of the shared folder holds an entry of the user's.
    void sharingOffSharesNothing() {
        Ranking::setSharingChoice(false);
        QCOMPARE(ime(QStringLiteral("option ShareWithProgram False")), QStringLiteral("ok"));
        Program program(dictionary_, shared());
        QVERIFY(program.opened);
        QVERIFY(!QFileInfo::exists(shared() + QStringLiteral("/program-share.txt")));
        QCOMPARE(ime(QStringLiteral("gone zzqa 𠀋")), QStringLiteral("yes"));
        QVERIFY(program.editor.add({"zzqc", "𠀍", QString::fromUtf8(secretMeanings[2])}).ok);
        QVERIFY(!QFileInfo::exists(shared() + QStringLiteral("/program-share.txt")));
        QVERIFY(ime(QStringLiteral("candidates zzqc")).isEmpty());

        const QString before = program.first(QStringLiteral("hoa"));
        const QString picked = ime(QStringLiteral("pick hoa 6"));
        QVERIFY(!picked.isEmpty() && picked != before);
        QVERIFY(QFileInfo::exists(shared() + QStringLiteral("/ime-choices.txt")));
        QVERIFY(!QFileInfo::exists(shared() + QStringLiteral("/ime-share.txt")));
        QCOMPARE(program.first(QStringLiteral("hoa")), before);
        QCOMPARE(ime(QStringLiteral("first hoa ") + picked), QStringLiteral("yes"));

        for (const char* entry : {"zzqa", "zzqb", "zzqc"})
            QVERIFY2(filesHolding(entry).isEmpty(), qPrintable(filesHolding(entry).join(' ')));
        noMeaningLeavesTheDictionary();
    }

    // "Forget what I chose" in the input method, while the program is not
    // running: the tools no longer put a forgotten pick first.
    void forgettingInTheInputMethodReachesTheTools() {
        QCOMPARE(ime(QStringLiteral("option ShareWithProgram True")), QStringLiteral("ok"));
        const QStringList offered = ime(QStringLiteral("candidates nawm")).split(' ');
        QVERIFY(offered.size() >= 3);
        const QString chosen = offered.at(2);
        const Run run = import("viet\than\tnghia\n[picks]\nviet\than\tcount\nnăm\t" +
                               chosen.toUtf8() + "\t40\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(lookupFirst(QStringLiteral("năm")), chosen);
        QCOMPARE(ime(QStringLiteral("option ForgetChoices True")), QStringLiteral("ok"));
        QVERIFY(QTest::qWaitFor([&] { return lookupFirst(QStringLiteral("năm")) == offered.at(0); },
                                30000));
    }
};

QTEST_MAIN(SharingTest)
#include "test_sharing.moc"
