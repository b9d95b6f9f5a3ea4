// The recording fake called directly: what it records, how it fails, and its Copy.
#include "bridge/recordingbridge.h"
#include "tests/bridge/sendoutcomeoutput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>
#include <functional>

namespace {

using Step = std::function<SendResult(RecordingBridge&)>;

// Captures its arguments by value, so a step stored in a data row still holds its text when the
// test slot runs it.
Step insert(const QString& text, const QString& font = QString(),
            InsertMode mode = InsertMode::CaretAfter) {
    return [=](RecordingBridge& b) { return b.insert(text, font, mode); };
}
Step copy() {
    return [](RecordingBridge& b) { return b.copySelection(); };
}

} // namespace

class RecordingBridgeTest : public QObject {
    Q_OBJECT

private slots:
    void recordsCalls_data();
    void recordsCalls();
    void copyPutsSelectionOnClipboard_data();
    void copyPutsSelectionOnClipboard();
};

// Per row: whether the word processor is reachable, the calls made, the outcome of each, and the
// log, selection and font expected afterwards.
void RecordingBridgeTest::recordsCalls_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QList<SendOutcome>>("outcomes");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("font");

    const auto done = SendOutcome::Done;
    // The log entry has the form "insert[font,mode]:text", so this call is recorded as
    // "insert[HanaMinB,after]:𠊛", and the font is kept.
    QTest::newRow("sending a character")
        << true << QList<Step>{insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB"))}
        << QList<SendOutcome>{done} << QStringList{QStringLiteral("insert[HanaMinB,after]:𠊛")}
        << QString() << QStringLiteral("HanaMinB");
    // In Selected mode the selection becomes the text that was just inserted, so after two inserts
    // it holds the second one, "𠊛".
    QTest::newRow("inserted and selected")
        << true
        << QList<Step>{insert(QStringLiteral("南"), QString(), InsertMode::Selected),
                       insert(QStringLiteral("𠊛"), QString(), InsertMode::Selected)}
        << QList<SendOutcome>{done, done}
        << QStringList{QStringLiteral("insert[,selected]:南"),
                       QStringLiteral("insert[,selected]:𠊛")}
        << QStringLiteral("𠊛") << QString();
    // A failed call is still logged, with the prefix "failed:", and the font it named is not kept.
    QTest::newRow("empty text fails")
        << true << QList<Step>{insert(QString(), QStringLiteral("HanaMinA"))}
        << QList<SendOutcome>{SendOutcome::Failed}
        << QStringList{QStringLiteral("failed:insert[HanaMinA,after]:")} << QString() << QString();
    // When the word processor is unreachable, every call reports Unreachable and is logged as
    // failed.
    QTest::newRow("no word processor")
        << false << QList<Step>{insert(QStringLiteral("南"), QStringLiteral("HanaMinA")), copy()}
        << QList<SendOutcome>{SendOutcome::Unreachable, SendOutcome::Unreachable}
        << QStringList{QStringLiteral("failed:insert[HanaMinA,after]:南"),
                       QStringLiteral("failed:copySelection")}
        << QString() << QString();
}

void RecordingBridgeTest::recordsCalls() {
    QFETCH(bool, available);
    QFETCH(QList<Step>, steps);
    QFETCH(QList<SendOutcome>, outcomes);
    QFETCH(QStringList, calls);
    QFETCH(QString, selection);
    QFETCH(QString, font);

    RecordingBridge bridge;
    bridge.setAvailable(available);
    QList<SendOutcome> got;
    for (const Step& step : steps) {
        const SendResult result = step(bridge);
        // On every result, the detail must be empty exactly when the call succeeded.
        QCOMPARE(result.detail.isEmpty(), result.ok());
        got << result.outcome;
    }
    QCOMPARE(got, outcomes);
    QCOMPARE(bridge.calls(), calls);
    QCOMPARE(bridge.selection(), selection);
    QCOMPARE(bridge.font(), font);
    // The fake records the thread of its last call; since it was called directly here, that is the
    // test's own thread.
    QCOMPARE(bridge.lastCallThread(), QThread::currentThread());

    // clearCalls must empty both the call log and the inserted text.
    bridge.clearCalls();
    QVERIFY(bridge.calls().isEmpty());
    QVERIFY(bridge.insertedText().isEmpty());
}

void RecordingBridgeTest::copyPutsSelectionOnClipboard_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<SendOutcome>("outcome");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("beyond the BMP")
        << true << QStringLiteral("𠊛") << SendOutcome::Done << QStringLiteral("𠊛");
    QTest::newRow("word") << true << QStringLiteral("南國") << SendOutcome::Done
                          << QStringLiteral("南國");
    QTest::newRow("empty selection")
        << true << QString() << SendOutcome::Failed << QStringLiteral("before");
    QTest::newRow("no word processor")
        << false << QStringLiteral("南") << SendOutcome::Unreachable << QStringLiteral("before");
}

void RecordingBridgeTest::copyPutsSelectionOnClipboard() {
    QFETCH(bool, available);
    QFETCH(QString, selection);
    QFETCH(SendOutcome, outcome);
    QFETCH(QString, clipboard);

    // The clipboard is set to "before" first, so a row whose copy fails can show that the
    // clipboard was left alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    RecordingBridge bridge;
    bridge.setAvailable(available);
    bridge.setSelection(selection);
    QCOMPARE(bridge.copySelection().outcome, outcome);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// QTEST_MAIN rather than QTEST_GUILESS_MAIN, because the clipboard needs a GUI application object.
QTEST_MAIN(RecordingBridgeTest)
#include "test_recordingbridge.moc"
