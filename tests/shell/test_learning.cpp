// Learning from the user's choices: a character sent for a reading comes
// first the next time, in this run and the next (the choices live in the
// dictionary file), also after the program is killed a few seconds after a
// choice; switched off it neither records nor applies; by character code the
// order is the dictionary's.
#include "../common/testdictionary.h"
#include "bridge/bridgequeue.h"
#include "bridge/recordingbridge.h"
#include "lookup/programshare.h"
#include "shell/dictionarycontroller.h"
#include "shell/documentsender.h"
#include "shell/handover.h"
#include "shell/options.h"
#include "shell/quitonsignal.h"
#include "shell/ranking.h"
#include "store/dictionarydb.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <csignal>

namespace {

class NoNavigator : public Navigator {
public:
    void show(WindowKind, Mode) override {}
};

class ReadingView : public DictionaryView {
public:
    QString reading;
    std::function<void(const QString&)> changed;
    QString readingText() const override { return reading; }
    int readingCursor() const override { return int(reading.size()); }
    void setReadingText(const QString& text) override {
        reading = text;
        changed(text);
    }
    void focusReading() override {}
    void selectReading() override {}
    bool readingSelected() const override { return false; }
    void focusSecondBox() override {}
    void selectSecondBox() override {}
    void focusFirstSlot() override {}
    void focusSlot(int) override {}
    void showDetail(const QString&, const QString&) override {}
    void clearDetail() override {}
    void showLine(const LineShown&) override {}
    void setSlotFamily(const QString&) override {}
    bool switchHidden() const override { return false; }
    void setSwitchHidden(bool) override {}
    void copyToClipboard(const QString&) override {}
    void hideWindow() override {}
};

// "nam": 南 weighs most, then 男, then 喃; "hoà" under the older tone placement.
TestDictionaryContent content() {
    TestDictionaryContent c;
    for (const char* han : {"喃", "南", "男"})
        c.entries.push_back({QStringLiteral("nam"), QString::fromUtf8(han), QString()});
    c.entries.push_back({QStringLiteral("hoà"), QStringLiteral("和"), QString()});
    c.entries.push_back({QStringLiteral("hoà"), QStringLiteral("禾"), QString()});
    c.weights = {{QStringLiteral("nam"), QStringLiteral("南"), 300},
                 {QStringLiteral("nam"), QStringLiteral("男"), 200},
                 {QStringLiteral("nam"), QStringLiteral("喃"), 100},
                 {QStringLiteral("hoà"), QStringLiteral("和"), 200},
                 {QStringLiteral("hoà"), QStringLiteral("禾"), 100}};
    return c;
}

// One run of the Viet-to-Han window's behaviour over a dictionary file.
struct Run {
    explicit Run(const QString& path) : db(path, TestDictionary::password()) {
        opened = db.openDictionary().ok;
        view.changed = [this](const QString& text) { controller.readingChanged(text); };
    }
    QStringList lookUp(const QString& reading) {
        view.setReadingText(QString());
        view.setReadingText(reading);
        QStringList captions;
        for (int i = 0; i < controller.candidates().rowCount(); ++i)
            captions << controller.candidates().row(i).primary;
        return captions;
    }
    // Sends a slot's character and waits for the word processor's answer:
    // what arrived is learned then.
    void sendSlot(int slot) {
        QSignalSpy answered(&sender, &DocumentSender::sent);
        controller.keyReleased(DictionaryController::Control::ReadingBox,
                               {Qt::Key_F1 + slot, {}, false, {}});
        answered.wait(10000);
    }

    store::DictionaryDb db;
    bool opened = false;
    NoNavigator navigator;
    HandOver handOver{navigator};
    Options options;
    RecordingBridge& bridge = *new RecordingBridge; // the queue owns it
    BridgeQueue queue{std::unique_ptr<WordBridge>(&bridge)};
    DocumentSender sender{queue, options};
    Ranking ranking{db, options};
    ReadingView view;
    VietHanController controller{{db, navigator, handOver, options, sender, ranking}, view};
};

const QStringList likely{QStringLiteral("南"), QStringLiteral("男"), QStringLiteral("喃")};

} // namespace

class LearningTest : public QObject {
    Q_OBJECT

private slots:
    void sentCharacterComesFirstNextTime();
    void learnedUnderTheReadingAsLookedUp();
    void keptAcrossRuns();
    void keptWhenKilledAfterAFewSeconds();
    void offNeitherRecordsNorApplies();
    void byCodeIsTheDictionarysOrder();
    void forgettingRestoresTheOrder();
    void countsSaturate();
    void inputMethodPicksByGeneration();
    void onlyWhatArrivedIsLearned();
    void watchComesBackWithTheFolder();
    void aNewerGenerationNobodyForgotInWipesNothing();
    void keptWhenEndedBySignalRightAfterAPick_data();
    void keptWhenEndedBySignalRightAfterAPick();
};

void LearningTest::sentCharacterComesFirstNextTime() {
    TestDictionary dict(content());
    Run run(dict.path());
    QVERIFY(run.opened);
    QCOMPARE(run.lookUp(QStringLiteral("nam")), likely);
    run.sendSlot(1); // 男
    QCOMPARE(run.lookUp(QStringLiteral("nam")),
             (QStringList{QStringLiteral("男"), QStringLiteral("南"), QStringLiteral("喃")}));
    // Corrected at once, within the same second: the one sent last leads.
    run.sendSlot(2); // 喃
    QCOMPARE(run.lookUp(QStringLiteral("nam")),
             (QStringList{QStringLiteral("喃"), QStringLiteral("男"), QStringLiteral("南")}));
    // Slips undone: the other pick leads again, then the dictionary's order.
    run.controller.dontPutFirst(0);
    QCOMPARE(run.lookUp(QStringLiteral("nam")),
             (QStringList{QStringLiteral("男"), QStringLiteral("南"), QStringLiteral("喃")}));
    run.controller.dontPutFirst(0);
    QCOMPARE(run.lookUp(QStringLiteral("nam")), likely);
}

void LearningTest::learnedUnderTheReadingAsLookedUp() {
    TestDictionary dict(content());
    Run run(dict.path());
    // Typed in the newer tone placement, learned for the syllable: both find it.
    QCOMPARE(run.lookUp(QStringLiteral("hòa")).first(), QStringLiteral("和"));
    run.sendSlot(1);
    QCOMPARE(run.lookUp(QStringLiteral("hoà")).first(), QStringLiteral("禾"));
    QCOMPARE(run.lookUp(QStringLiteral("hòa")).first(), QStringLiteral("禾"));
    // Typed without tone marks.
    QCOMPARE(run.lookUp(QStringLiteral("hoa")).first(), QStringLiteral("禾"));
}

void LearningTest::keptAcrossRuns() {
    TestDictionary dict(content());
    {
        Run run(dict.path());
        run.lookUp(QStringLiteral("nam"));
        run.sendSlot(1); // 男
    }                    // a normal end writes what is left
    Run again(dict.path());
    QCOMPARE(again.lookUp(QStringLiteral("nam")).first(), QStringLiteral("男"));
}

void LearningTest::keptWhenKilledAfterAFewSeconds() {
    TestDictionary dict(content());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pick"), dict.path()});
    QVERIFY(child.waitForReadyRead(10000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("picked"));
    // Killed a few seconds after the choice, with no chance to write anything more.
    QTest::qWait(Ranking::saveDelayMs + 1500);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    Run after(dict.path());
    QVERIFY(after.opened); // the file is sound
    QCOMPARE(after.lookUp(QStringLiteral("nam")).first(), QStringLiteral("喃"));
}

void LearningTest::offNeitherRecordsNorApplies() {
    TestDictionary dict(content());
    Run run(dict.path());
    run.lookUp(QStringLiteral("nam"));
    run.sendSlot(2);              // 喃, learned
    run.options.setLearns(false); // applies from the next look-up, untold
    QCOMPARE(run.lookUp(QStringLiteral("nam")), likely);
    run.sendSlot(1); // 男, not recorded
    run.options.setLearns(true);
    // What was learned before is kept; nothing was added while off.
    QCOMPARE(run.lookUp(QStringLiteral("nam")),
             (QStringList{QStringLiteral("喃"), QStringLiteral("南"), QStringLiteral("男")}));
}

void LearningTest::byCodeIsTheDictionarysOrder() {
    TestDictionary dict(content());
    Run run(dict.path());
    run.options.setCandidateOrder(lookup::CandidateOrder::ByCode);
    const QStringList byCode{QStringLiteral("南"), QStringLiteral("喃"), QStringLiteral("男")};
    QCOMPARE(run.lookUp(QStringLiteral("nam")), byCode);
    run.sendSlot(2);
    QCOMPARE(run.lookUp(QStringLiteral("nam")), byCode);
    run.options.setCandidateOrder(lookup::CandidateOrder::Ranked);
    QCOMPARE(run.lookUp(QStringLiteral("nam")), likely); // nothing was recorded
}

void LearningTest::forgettingRestoresTheOrder() {
    TestDictionary dict(content());
    {
        Run run(dict.path());
        run.lookUp(QStringLiteral("nam"));
        run.sendSlot(2);
        QVERIFY(run.ranking.flush());
        QVERIFY(run.ranking.forgetAll().ok);
        QCOMPARE(run.lookUp(QStringLiteral("nam")), likely);
    }
    Run again(dict.path());
    QCOMPARE(again.lookUp(QStringLiteral("nam")), likely);
}

// The input method's picks of the program's generation count beside the
// program's own (the one picked last first); taking one of them back is a
// record in the program's snapshot, under the same generation, and the
// input method's other picks stay its own; a newer generation from the input
// method (it forgot) empties the program's choices too; forgetting here
// starts a new one.
void LearningTest::inputMethodPicksByGeneration() {
    Ranking::keepGeneration(0);
    TestDictionary dict(content());
    QTemporaryDir folder;
    const auto writeIme = [&](const QByteArray& text) {
        QVERIFY(lookup::SharedFolder(folder.path().toStdString())
                    .write(lookup::SharedFolder::imeSharedFile, text.toStdString(), nullptr));
    };
    const auto programFile = [&] {
        QFile file(folder.filePath(lookup::SharedFolder::programFile));
        return file.open(QIODevice::ReadOnly)
                   ? lookup::SharedLayer::parse(file.readAll().toStdString())
                   : lookup::SharedLayer();
    };
    writeIme("pelinart-shared 1\ngeneration 0\npick\tnam\t喃\t2\t100\npick\thoà\t禾\t1\t100\n");
    Run run(dict.path());
    QVERIFY(run.opened);
    run.ranking.setSharedFolder(folder.path());
    QCOMPARE(run.lookUp(QStringLiteral("nam")).first(), QStringLiteral("喃"));
    QCOMPARE(run.lookUp(QStringLiteral("hoà")).first(), QStringLiteral("禾"));
    // Picked here, later: first, and in the program's snapshot.
    run.lookUp(QStringLiteral("nam"));
    run.sendSlot(2); // 男, after 喃 and 南
    QVERIFY(run.ranking.flush());
    QCOMPARE(run.lookUp(QStringLiteral("nam")).mid(0, 2),
             (QStringList{QStringLiteral("男"), QStringLiteral("喃")}));
    QCOMPARE(programFile().picks.size(), std::size_t(1));

    // Taking the input method's pick back: gone from both sides.
    run.ranking.dontPutFirst(QStringLiteral("nam"), QStringLiteral("喃"));
    QCOMPARE(run.lookUp(QStringLiteral("nam")), (QStringList{"男", "南", "喃"}));
    const lookup::SharedLayer shared = programFile();
    QCOMPARE(shared.generation, std::uint64_t(0));
    QCOMPARE(shared.picks.size(), std::size_t(1)); // 男; 禾 stays the input method's
    QCOMPARE(shared.takenBack.size(), std::size_t(1));
    QCOMPARE(shared.takenBack.front().reading, std::string("nam"));
    QCOMPARE(shared.takenBack.front().han, std::string("喃"));
    QVERIFY(shared.takenBack.front().at >= 100);
    QCOMPARE(run.lookUp(QStringLiteral("hoà")).first(), QStringLiteral("禾"));
    // The input method's snapshot from before it saw the take-back: the pick
    // taken back does not count.
    writeIme("pelinart-shared 1\ngeneration 0\npick\tnam\t喃\t2\t100\n");
    QTest::qWait(200);
    QCOMPARE(run.lookUp(QStringLiteral("nam")).first(), QStringLiteral("男"));

    // The input method forgot: so does the program, in its file too.
    writeIme("pelinart-shared 1\ngeneration 4\nforgot 4\n");
    QTRY_COMPARE(run.lookUp(QStringLiteral("nam")), likely);
    QCOMPARE(programFile().generation, std::uint64_t(4));
    QVERIFY(programFile().picks.empty());
    QList<store::Pick> kept;
    run.db.queryPicks([&](const store::Pick& p) { kept << p; });
    QVERIFY(kept.isEmpty());

    // Forgetting here: a new generation for the input method to follow.
    QVERIFY(run.ranking.forgetAll().ok);
    QCOMPARE(programFile().generation, std::uint64_t(5));
    Ranking::keepGeneration(0);
}

// A count as large as a list may bring (an import of 2147483647) stays the
// largest on the next pick instead of running over and being forgotten.
void LearningTest::countsSaturate() {
    TestDictionary dict(content());
    {
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        QVERIFY(db.savePicks({{QStringLiteral("nam"), QStringLiteral("喃"), INT_MAX}}).ok);
    }
    {
        Run run(dict.path());
        QCOMPARE(run.lookUp(QStringLiteral("nam")).first(), QStringLiteral("喃"));
        run.sendSlot(0);
        run.sendSlot(0);
        QVERIFY(run.ranking.flush());
        QCOMPARE(run.lookUp(QStringLiteral("nam")).first(), QStringLiteral("喃"));
    }
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    QList<int> counts;
    db.queryPicks([&](const store::Pick& pick) { counts << pick.count; });
    QCOMPARE(counts, QList<int>{store::Pick::maxCount});
}

// A character that did not reach the document (it went to the clipboard) is
// not learned; an empty slot sends nothing at all.
void LearningTest::onlyWhatArrivedIsLearned() {
    TestDictionary dict(content());
    Run run(dict.path());
    QCOMPARE(run.lookUp(QStringLiteral("nam")), likely);
    run.bridge.setAvailable(false);
    run.sendSlot(2); // 喃, never arrives
    QCOMPARE(run.lookUp(QStringLiteral("nam")), likely);
    run.bridge.setAvailable(true);
    run.bridge.clearCalls();
    QSignalSpy answered(&run.sender, &DocumentSender::sent);
    run.controller.keyReleased(DictionaryController::Control::ReadingBox,
                               {Qt::Key_F9, {}, false, {}}); // slot 9 is empty
    QVERIFY(!answered.wait(300));
    QCOMPARE(run.bridge.calls(), QStringList());
    run.sendSlot(2); // arrives: learned
    QCOMPARE(run.lookUp(QStringLiteral("nam")).first(), QStringLiteral("喃"));
}

// The shared folder deleted and made again (a clean-up, a backup put back):
// the program's watch comes back with it, and the input method's picks
// written there are read without waiting for the program's next save.
void LearningTest::watchComesBackWithTheFolder() {
    Ranking::keepGeneration(0);
    TestDictionary dict(content());
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("pelinart"));
    Run run(dict.path());
    QVERIFY(run.opened);
    run.ranking.setSharedFolder(path);
    QCOMPARE(run.lookUp(QStringLiteral("nam")), likely);
    QVERIFY(QDir(path).removeRecursively());
    QTest::qWait(300); // the watch sees it go
    QVERIFY(lookup::SharedFolder(path.toStdString())
                .write(lookup::SharedFolder::imeSharedFile,
                       "pelinart-shared 1\ngeneration 0\npick\tnam\t喃\t1\t100\n", nullptr));
    QTRY_COMPARE(run.lookUp(QStringLiteral("nam")).first(), QStringLiteral("喃"));
    // And it stays: the next write is seen too.
    QVERIFY(lookup::SharedFolder(path.toStdString())
                .write(lookup::SharedFolder::imeSharedFile,
                       "pelinart-shared 1\ngeneration 0\npick\tnam\t男\t1\t200\n", nullptr));
    QTRY_COMPARE(run.lookUp(QStringLiteral("nam")).first(), QStringLiteral("男"));
    Ranking::keepGeneration(0);
}

// One changed digit in the input method's file (a newer generation with no
// record that it forgot, or a damaged file) never empties the dictionary's
// choices: the generation is taken up, and both sides' picks stay.
void LearningTest::aNewerGenerationNobodyForgotInWipesNothing() {
    Ranking::keepGeneration(0);
    TestDictionary dict(content());
    QTemporaryDir folder;
    {
        Run run(dict.path());
        QVERIFY(run.opened);
        run.ranking.setSharedFolder(folder.path());
        run.lookUp(QStringLiteral("nam"));
        run.sendSlot(2); // 喃
        QVERIFY(run.ranking.flush());
    }
    QVERIFY(lookup::SharedFolder(folder.path().toStdString())
                .write(lookup::SharedFolder::imeSharedFile,
                       "pelinart-shared 1\ngeneration 1\npick\thoà\t禾\t1\t100\n", nullptr));
    Run run(dict.path());
    QVERIFY(run.opened);
    run.ranking.setSharedFolder(folder.path());
    QCOMPARE(run.lookUp(QStringLiteral("nam")).first(), QStringLiteral("喃"));
    QCOMPARE(run.lookUp(QStringLiteral("hoà")).first(), QStringLiteral("禾"));
    QList<store::Pick> kept;
    run.db.queryPicks([&](const store::Pick& p) { kept << p; });
    QCOMPARE(kept.size(), 1);
    QCOMPARE(Ranking::keptGeneration(), std::uint64_t(1));
    Ranking::keepGeneration(0);
}

void LearningTest::keptWhenEndedBySignalRightAfterAPick_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (logging out)") << int(SIGTERM);
    QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
}

// A desktop logging out ends the program with SIGTERM at once: the pick made
// just before is kept, as a quit keeps it.
void LearningTest::keptWhenEndedBySignalRightAfterAPick() {
    QFETCH(int, signal);
    TestDictionary dict(content());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--pick-until-signal"), dict.path()});
    QVERIFY(child.waitForReadyRead(10000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("picked"));
    ::kill(static_cast<pid_t>(child.processId()), signal);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    Run after(dict.path());
    QVERIFY(after.opened);
    QCOMPARE(after.lookUp(QStringLiteral("nam")).first(), QStringLiteral("喃"));
}

// The children of the tests above: pick 喃 for "nam", say so, and wait to
// be killed, or to be ended by a signal as the program is.
int pickAndWait(const QString& path, bool quitOnSignal) {
    Run run(path);
    if (!run.opened)
        return 2;
    std::unique_ptr<QuitOnSignal> quitting;
    if (quitOnSignal) {
        quitting = std::make_unique<QuitOnSignal>();
        QObject::connect(quitting.get(), &QuitOnSignal::quitRequested, qApp,
                         &QCoreApplication::quit);
    }
    run.lookUp(QStringLiteral("nam"));
    run.sendSlot(2);
    std::printf("picked\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int main(int argc, char** argv) {
    // A send that does not arrive goes to the clipboard: a GUI application,
    // with no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--pick") == 0)
        return pickAndWait(QString::fromLocal8Bit(argv[2]), false);
    if (argc == 3 && qstrcmp(argv[1], "--pick-until-signal") == 0)
        return pickAndWait(QString::fromLocal8Bit(argv[2]), true);
    LearningTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_learning.moc"
