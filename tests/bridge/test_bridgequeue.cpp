// BridgeQueue with the recording fake: calls run on the queue's thread in the
// order made, results come back on the caller's thread, and a call that does
// not answer is reported at its deadline and cut off.
#include "bridge/bridgequeue.h"
#include "bridge/recordingbridge.h"
#include "tests/bridge/sendoutcomeoutput.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Generous: a result due at a deadline comes within this.
constexpr int waitMs = 20000;

struct Queue {
    explicit Queue(std::chrono::milliseconds deadline = BridgeQueue::defaultDeadline) {
        auto recording = std::make_unique<RecordingBridge>();
        fake = recording.get();
        queue = std::make_unique<BridgeQueue>(std::move(recording));
        queue->setDeadline(deadline);
    }
    RecordingBridge* fake = nullptr; // owned by the queue
    std::unique_ptr<BridgeQueue> queue;
};

// What the callbacks of a test saw.
struct Seen {
    QList<quint64> calls;
    QList<SendResult> results;
    QList<QThread*> threads;

    BridgeQueue::Callback track(quint64 id) {
        return [this, id](const SendResult& result) {
            calls << id;
            results << result;
            threads << QThread::currentThread();
        };
    }
};

QList<SendOutcome> outcomes(const QSignalSpy& spy) {
    QList<SendOutcome> all;
    for (const QList<QVariant>& arguments : spy)
        all << arguments.at(1).value<SendResult>().outcome;
    return all;
}

} // namespace

class BridgeQueueTest : public QObject {
    Q_OBJECT

private slots:
    void resultComesBackOnCallerThread_data();
    void resultComesBackOnCallerThread();
    void callsRunInOrder();
    void deadline_data();
    void deadline();
    void eachWaitingCallHasItsOwnDeadline();
    void stuckCallFailsTheWaitingOnes();
    void callbackSkippedWhenContextIsGone();
    void destroyedWhileACallHangs();
};

void BridgeQueueTest::resultComesBackOnCallerThread_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("copy"); // else insert "𠊛" in HanaMinB
    QTest::addColumn<SendOutcome>("outcome");
    QTest::addColumn<QString>("call");

    QTest::newRow("insert") << true << QString() << false << SendOutcome::Done
                            << QStringLiteral("insert[HanaMinB,after]:𠊛");
    QTest::newRow("insert, no word processor")
        << false << QString() << false << SendOutcome::Unreachable
        << QStringLiteral("failed:insert[HanaMinB,after]:𠊛");
    QTest::newRow("copy") << true << QStringLiteral("南𠊛") << true << SendOutcome::Done
                          << QStringLiteral("copySelection");
    QTest::newRow("copy, nothing selected") << true << QString() << true << SendOutcome::Failed
                                            << QStringLiteral("failed:copySelection");
}

void BridgeQueueTest::resultComesBackOnCallerThread() {
    QFETCH(bool, available);
    QFETCH(QString, selection);
    QFETCH(bool, copy);
    QFETCH(SendOutcome, outcome);
    QFETCH(QString, call);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Queue q;
    q.fake->setAvailable(available);
    q.fake->setSelection(selection);
    QSignalSpy finished(q.queue.get(), &BridgeQueue::finished);
    Seen seen;
    const quint64 id = copy ? q.queue->copySelection(this, seen.track(1))
                            : q.queue->insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB"),
                                              InsertMode::CaretAfter, this, seen.track(1));
    QCOMPARE(id, quint64(1));

    QVERIFY(finished.wait(waitMs));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<quint64>(), id);
    QCOMPARE(outcomes(finished), QList<SendOutcome>{outcome});
    QCOMPARE(seen.calls, QList<quint64>{1});
    QCOMPARE(seen.results.at(0).outcome, outcome);
    QCOMPARE(seen.results.at(0).detail.isEmpty(), outcome == SendOutcome::Done);
    QCOMPARE(seen.threads.at(0), QThread::currentThread());
    QVERIFY(q.fake->lastCallThread() != nullptr);
    QVERIFY(q.fake->lastCallThread() != QThread::currentThread());
    QCOMPARE(q.fake->calls(), QStringList{call});
    QCOMPARE(q.queue->pendingCount(), 0);
    // Copy's text reaches the clipboard before its result reaches the caller.
    const bool copied = copy && outcome == SendOutcome::Done;
    QCOMPARE(QGuiApplication::clipboard()->text(), copied ? selection : QStringLiteral("before"));
}

// Keys pressed one right after the other reach the document in that order.
void BridgeQueueTest::callsRunInOrder() {
    Queue q;
    q.fake->setDelay(2ms);
    QSignalSpy finished(q.queue.get(), &BridgeQueue::finished);
    Seen seen;
    const QStringList characters{QStringLiteral("南"), QStringLiteral("𠊛"), QStringLiteral("喃"),
                                 QStringLiteral("𡨸")};
    constexpr int count = 40;
    QString expected;
    QList<quint64> ids;
    for (int i = 0; i < count; ++i) {
        const QString text = characters.at(i % characters.size());
        expected += text;
        const InsertMode mode = i % 3 == 0 ? InsertMode::Selected : InsertMode::CaretAfter;
        ids << q.queue->insert(text, QStringLiteral("HanaMinB"), mode, this, seen.track(i + 1));
    }
    QVERIFY(q.queue->pendingCount() > 0); // the loop did not wait for the calls

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), count, waitMs);
    QCOMPARE(q.fake->insertedText(), expected);
    QList<quint64> finishedIds;
    for (const QList<QVariant>& arguments : finished)
        finishedIds << arguments.at(0).value<quint64>();
    QCOMPARE(finishedIds, ids);
    QCOMPARE(seen.calls, ids);
    QCOMPARE(outcomes(finished), QList<SendOutcome>(count, SendOutcome::Done));
}

void BridgeQueueTest::deadline_data() {
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("hanging");
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<SendOutcome>("outcome");
    QTest::addColumn<int>("drops");

    QTest::newRow("slow, within the deadline") << 50 << false << 3000 << SendOutcome::Done << 0;
    QTest::newRow("slower than the deadline")
        << 60000 << false << 300 << SendOutcome::TimedOut << 1;
    QTest::newRow("hanging") << 0 << true << 300 << SendOutcome::TimedOut << 1;
}

// A call past its deadline is reported then, with its connection closed; the
// next call goes through.
void BridgeQueueTest::deadline() {
    QFETCH(int, delayMs);
    QFETCH(bool, hanging);
    QFETCH(int, deadlineMs);
    QFETCH(SendOutcome, outcome);
    QFETCH(int, drops);

    Queue q{std::chrono::milliseconds(deadlineMs)};
    q.fake->setDelay(std::chrono::milliseconds(delayMs));
    q.fake->setHanging(hanging);
    QSignalSpy finished(q.queue.get(), &BridgeQueue::finished);
    QElapsedTimer clock;
    clock.start();
    q.queue->insert(QStringLiteral("南"), QStringLiteral("HanaMinA"));
    // Answered only through this thread's event loop: the caller did not wait.
    QCOMPARE(q.queue->pendingCount(), 1);

    QVERIFY(finished.wait(waitMs));
    const qint64 elapsed = clock.elapsed();
    const SendResult result = finished.at(0).at(1).value<SendResult>();
    QCOMPARE(result.outcome, outcome);
    if (outcome == SendOutcome::TimedOut) {
        QVERIFY2(elapsed >= deadlineMs, qPrintable(QString::number(elapsed)));
        // Not the fake's own time: the queue did not wait for it.
        QVERIFY2(elapsed < delayMs || hanging, qPrintable(QString::number(elapsed)));
        QVERIFY2(result.detail.contains(QStringLiteral("may still arrive")),
                 qPrintable(result.detail));
    }
    QCOMPARE(q.fake->dropCount(), drops);
    // The cut-off call returns, did nothing, and the queue moves on.
    QTRY_COMPARE_WITH_TIMEOUT(q.fake->waitingCalls(), 0, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(q.queue->pendingCount(), 0, waitMs);
    QCOMPARE(q.fake->insertedText(),
             outcome == SendOutcome::Done ? QStringLiteral("南") : QString());

    q.fake->setDelay(0ms);
    q.fake->setHanging(false);
    q.queue->insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB"));
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(outcomes(finished), (QList<SendOutcome>{outcome, SendOutcome::Done}));
    QVERIFY(q.fake->insertedText().endsWith(QStringLiteral("𠊛")));
}

// The deadline runs from a call's start, not while it waits behind another.
void BridgeQueueTest::eachWaitingCallHasItsOwnDeadline() {
    constexpr int deadlineMs = 200;
    Queue q{std::chrono::milliseconds{deadlineMs}};
    q.fake->setHanging(true);
    QSignalSpy finished(q.queue.get(), &BridgeQueue::finished);
    QElapsedTimer clock;
    clock.start();
    for (const char* text : {"a", "b", "c"})
        q.queue->insert(QString::fromLatin1(text), QString());
    QCOMPARE(q.queue->pendingCount(), 3);

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, waitMs);
    QVERIFY2(clock.elapsed() >= 3 * deadlineMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(outcomes(finished), QList<SendOutcome>(3, SendOutcome::TimedOut));
    QCOMPARE(q.fake->dropCount(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(q.fake->calls(),
                              (QStringList{QStringLiteral("failed:insert[,after]:a"),
                                           QStringLiteral("failed:insert[,after]:b"),
                                           QStringLiteral("failed:insert[,after]:c")}),
                              waitMs);
}

// A call that not even closing its connection brings back: the calls behind
// it fail, and so do new ones, until it returns (its text arriving late).
void BridgeQueueTest::stuckCallFailsTheWaitingOnes() {
    constexpr int deadlineMs = 200;
    Queue q{std::chrono::milliseconds{deadlineMs}};
    q.fake->setHanging(true);
    q.fake->setIgnoresDrop(true);
    QSignalSpy finished(q.queue.get(), &BridgeQueue::finished);
    q.queue->insert(QStringLiteral("a"), QString());
    q.queue->insert(QStringLiteral("b"), QString());

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, waitMs);
    QCOMPARE(outcomes(finished),
             (QList<SendOutcome>{SendOutcome::TimedOut, SendOutcome::Unreachable}));
    // While it is stuck, a new call fails at once, and not inside the call.
    q.queue->insert(QStringLiteral("c"), QString());
    QCOMPARE(finished.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, waitMs);
    QCOMPARE(outcomes(finished).last(), SendOutcome::Unreachable);

    q.fake->setHanging(false);
    QTRY_COMPARE_WITH_TIMEOUT(q.queue->pendingCount(), 0, waitMs);
    q.queue->insert(QStringLiteral("d"), QString());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 4, waitMs);
    QCOMPARE(outcomes(finished).last(), SendOutcome::Done);
    QCOMPARE(q.fake->insertedText(), QStringLiteral("ad"));
}

void BridgeQueueTest::callbackSkippedWhenContextIsGone() {
    Queue q;
    q.fake->setHanging(true);
    QSignalSpy finished(q.queue.get(), &BridgeQueue::finished);
    int called = 0;
    auto context = std::make_unique<QObject>();
    q.queue->insert(QStringLiteral("南"), QString(), InsertMode::CaretAfter, context.get(),
                    [&](const SendResult&) { ++called; });
    q.queue->insert(QStringLiteral("𠊛"), QString(), InsertMode::CaretAfter, this,
                    [&](const SendResult&) { called += 10; });
    context.reset(); // the window that asked was closed
    q.fake->setHanging(false);

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, waitMs);
    QCOMPARE(called, 10);
    QCOMPARE(q.fake->insertedText(), QStringLiteral("南𠊛"));
}

// Quitting while the word processor hangs: the call is cut off, the waiting
// ones are forgotten, and nobody is told.
void BridgeQueueTest::destroyedWhileACallHangs() {
    Queue q;
    q.fake->setHanging(true);
    int called = 0;
    for (int i = 0; i < 3; ++i)
        q.queue->insert(QStringLiteral("南"), QString(), InsertMode::CaretAfter, this,
                        [&](const SendResult&) { ++called; });
    QTRY_COMPARE_WITH_TIMEOUT(q.fake->waitingCalls(), 1, waitMs);
    QSignalSpy destroyed(q.queue.get(), &QObject::destroyed);
    q.queue.reset();
    QCOMPARE(destroyed.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(called, 0);
}

QTEST_MAIN(BridgeQueueTest)
#include "test_bridgequeue.moc"
