// The recording fake: what it records, how it fails, and its Copy.
#include "bridge/recordingbridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>
#include <functional>

namespace {

using Step = std::function<bool(RecordingBridge&)>;

Step insert(const QString& text) {
    return [text](RecordingBridge& b) { return b.insertText(text); };
}
Step font(const QString& name) {
    return [name](RecordingBridge& b) { return b.setFont(name); };
}
Step right() {
    return [](RecordingBridge& b) { return b.moveRight(); };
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

void RecordingBridgeTest::recordsCalls_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QList<bool>>("results");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("selection");

    QTest::newRow("sending a character")
        << true
        << QList<Step>{font(QStringLiteral("HanaMinB")), insert(QStringLiteral("𠊛")), right()}
        << QList<bool>{true, true, true}
        << QStringList{QStringLiteral("setFont:HanaMinB"), QStringLiteral("insertText:𠊛"),
                       QStringLiteral("moveRight")}
        << QString();
    QTest::newRow("insertions grow the selection")
        << true << QList<Step>{insert(QStringLiteral("南")), insert(QStringLiteral("𠊛"))}
        << QList<bool>{true, true}
        << QStringList{QStringLiteral("insertText:南"), QStringLiteral("insertText:𠊛")}
        << QStringLiteral("南𠊛");
    QTest::newRow("empty font name and text fail")
        << true << QList<Step>{font(QString()), insert(QString())} << QList<bool>{false, false}
        << QStringList{QStringLiteral("failed:setFont:"), QStringLiteral("failed:insertText:")}
        << QString();
    QTest::newRow("no word processor")
        << false
        << QList<Step>{font(QStringLiteral("HanaMinA")), insert(QStringLiteral("南")), right(),
                       copy()}
        << QList<bool>{false, false, false, false}
        << QStringList{QStringLiteral("failed:setFont:HanaMinA"),
                       QStringLiteral("failed:insertText:南"), QStringLiteral("failed:moveRight"),
                       QStringLiteral("failed:copySelection")}
        << QString();
}

void RecordingBridgeTest::recordsCalls() {
    QFETCH(bool, available);
    QFETCH(QList<Step>, steps);
    QFETCH(QList<bool>, results);
    QFETCH(QStringList, calls);
    QFETCH(QString, selection);

    RecordingBridge bridge;
    bridge.setAvailable(available);
    QList<bool> got;
    for (const Step& step : steps)
        got << step(bridge);
    QCOMPARE(got, results);
    QCOMPARE(bridge.calls(), calls);
    QCOMPARE(bridge.selection(), selection);

    bridge.clearCalls();
    QVERIFY(bridge.calls().isEmpty());
}

void RecordingBridgeTest::copyPutsSelectionOnClipboard_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("beyond the BMP") << true << QStringLiteral("𠊛") << true << QStringLiteral("𠊛");
    QTest::newRow("word") << true << QStringLiteral("南國") << true << QStringLiteral("南國");
    QTest::newRow("empty selection") << true << QString() << false << QStringLiteral("before");
    QTest::newRow("no word processor")
        << false << QStringLiteral("南") << false << QStringLiteral("before");
}

void RecordingBridgeTest::copyPutsSelectionOnClipboard() {
    QFETCH(bool, available);
    QFETCH(QString, selection);
    QFETCH(bool, result);
    QFETCH(QString, clipboard);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    RecordingBridge bridge;
    bridge.setAvailable(available);
    bridge.setSelection(selection);
    QCOMPARE(bridge.copySelection(), result);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

QTEST_MAIN(RecordingBridgeTest)
#include "test_recordingbridge.moc"
