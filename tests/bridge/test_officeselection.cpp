// Working on Writer's selection through OfficeBridge, against a real
// LibreOffice Writer: reading it, replacing it paragraph by paragraph and cell
// by cell, and setting readings above its characters, each in one Undo.
#include "bridge/bridgequeue.h"
#include "bridge/officebridge.h"
#include "tests/bridge/sendoutcomeoutput.h"
#include "tests/support/officefixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Character property names read back through characterProperty: the ruby text above a character
// and its Asian font name.
const QString ruby = QStringLiteral("RubyText");
const QString asian = QStringLiteral("CharFontNameAsian");
constexpr QChar para = selectionParagraphBreak;

// Paragraphs as the office's own text gives them ('\n' between them) and as
// a selection is read (the paragraph separator between them).
QString documentParagraphs(const QStringList& paragraphs) {
    return paragraphs.join(QLatin1Char('\n'));
}
QString selectionParagraphs(const QStringList& paragraphs) {
    return paragraphs.join(para);
}

// Counts code points rather than UTF-16 units, because the office positions used here are code
// points: "𠊛𡨸" gives 2, while QString::size() gives 4.
int codePoints(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

} // namespace

class OfficeSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void readsSelection_data();
    void readsSelection();
    void refusesWhatIsNotText_data();
    void refusesWhatIsNotText();
    void replacesParagraphsInOneUndo();
    void replacesBeyondBmpInFont();
    void replacesTableCellsInOneUndo();
    void refusesChangedSelection_data();
    void refusesChangedSelection();
    void setsReadingsInOneUndo();
    void readingsAgainReplaceAndEmptyRemoves();
    void replacesThroughQueue();

private:
    // One office serves every test slot; it is started once in initTestCase, and each test opens a
    // new document in it.
    OfficeFixture m_office;
};

void OfficeSelectionTest::initTestCase() {
    // If the office cannot start, the whole test case fails with the fixture's own error text.
    QVERIFY2(m_office.start(), qPrintable(m_office.lastError()));
}

void OfficeSelectionTest::cleanupTestCase() {
    m_office.stop();
}

// Offsets are code points, and a paragraph break takes one position: in "một hai\rba bốn"
// positions 4 to 10 cover "hai", the break at 7, and "ba" at 8 and 9.
void OfficeSelectionTest::readsSelection_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("read");

    // '\r' makes a paragraph break in the office's text.
    QTest::newRow("part of a paragraph") << "Nam bắc đông" << 4 << 7 << "bắc";
    QTest::newRow("two paragraphs, cut at both ends")
        << "một hai\rba bốn" << 4 << 10 << selectionParagraphs({"hai", "ba"});
    // "một\r\rhai" spans 3 + 1 + 1 + 3 = 8 positions, and the empty middle paragraph must still be
    // read as its own piece.
    QTest::newRow("three whole paragraphs")
        << "một\r\rhai" << 0 << 8 << selectionParagraphs({"một", "", "hai"});
    QTest::newRow("beyond the BMP") << "𠊛𡨸 chữ" << 0 << 2 << "𠊛𡨸";
}

void OfficeSelectionTest::readsSelection() {
    QFETCH(QString, document);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, read);
    QVERIFY(m_office.openDocument(document, 0));
    QVERIFY(m_office.select(start, end));
    OfficeBridge bridge(m_office.connection());
    const SendResult result = bridge.readSelection();
    QCOMPARE(result.outcome, SendOutcome::Done);
    QCOMPARE(result.text, read);
}

// A bare caret counts as an empty selection, while a selected frame is refused as not being text.
void OfficeSelectionTest::refusesWhatIsNotText_data() {
    QTest::addColumn<bool>("frame");
    QTest::addColumn<SelectionIssue>("issue");
    QTest::newRow("a caret") << false << SelectionIssue::Empty;
    QTest::newRow("a frame") << true << SelectionIssue::NotText;
}

void OfficeSelectionTest::refusesWhatIsNotText() {
    QFETCH(bool, frame);
    QFETCH(SelectionIssue, issue);
    QVERIFY(m_office.openDocument(QStringLiteral("Nam bắc"), 2));
    if (frame)
        QVERIFY2(m_office.selectNewFrame(QStringLiteral("trong khung")),
                 qPrintable(m_office.lastError()));
    // Taken first, so the final compare proves that none of the three refused calls touched the
    // document.
    const QString before = m_office.documentText();
    OfficeBridge bridge(m_office.connection());
    const SendResult read = bridge.readSelection();
    QCOMPARE(read.outcome, SendOutcome::Failed);
    QCOMPARE(read.issue, issue);
    // The arguments are the text expected to be selected, the replacement and a font; an empty
    // font is passed here.
    const SendResult replaced =
        bridge.replaceSelection(QStringLiteral("bắc"), QStringLiteral("北"), QString());
    QCOMPARE(replaced.issue, issue);
    QCOMPARE(bridge.setReadings(QStringLiteral("bắc"), {"a", "b", "c"}).issue, issue);
    QCOMPARE(m_office.documentText(), before);
}

void OfficeSelectionTest::replacesParagraphsInOneUndo() {
    const QString document = documentParagraphs({"Trước", "Nam bắc", "đông tây", "Sau"});
    // openDocument starts a paragraph at each '\r', while documentText reports paragraphs joined
    // by '\n', so the same text is written in both forms.
    QVERIFY(
        m_office.openDocument(QString(document).replace(QLatin1Char('\n'), QLatin1Char('\r')), 0));
    // From the start of "Nam bắc" to the end of "đông tây".
    QVERIFY(m_office.select(6, 22));
    OfficeBridge bridge(m_office.connection());
    const SendResult read = bridge.readSelection();
    QCOMPARE(read.text, selectionParagraphs({"Nam bắc", "đông tây"}));

    // The text just read is passed back as the expected text, so the bridge can check that the
    // selection still holds it before replacing.
    const SendResult replaced = bridge.replaceSelection(
        read.text, selectionParagraphs({"南北", "東西"}), QStringLiteral("HanaMinA"));
    QCOMPARE(replaced.outcome, SendOutcome::Done);
    QCOMPARE(m_office.documentText(), documentParagraphs({"Trước", "南北", "東西", "Sau"}));
    // After the replacement nothing is selected, and the caret sits right after the new text.
    QCOMPARE(m_office.selectedText(), QString());
    QCOMPARE(m_office.textBeforeSelection(), documentParagraphs({"Trước", "南北", "東西"}));
    // In the Han font, and only the new text.
    QCOMPARE(m_office.characterProperty(6, asian), QStringLiteral("HanaMinA"));
    QCOMPARE(m_office.characterProperty(10, asian), QStringLiteral("HanaMinA"));
    QVERIFY(m_office.characterProperty(0, asian) != QStringLiteral("HanaMinA"));
    QVERIFY(m_office.characterProperty(13, asian) != QStringLiteral("HanaMinA"));

    QVERIFY(m_office.undo());
    QCOMPARE(m_office.documentText(), document);
}

void OfficeSelectionTest::replacesBeyondBmpInFont() {
    QVERIFY(m_office.openDocument(QStringLiteral("a người chữ b"), 0));
    // "a người chữ b" has "người chữ" at positions 2 to 10, so the range ends at 11, before the
    // last space.
    QVERIFY(m_office.select(2, 11));
    OfficeBridge bridge(m_office.connection());
    const SendResult read = bridge.readSelection();
    QCOMPARE(read.text, QStringLiteral("người chữ"));
    QCOMPARE(bridge.replaceSelection(read.text, QStringLiteral("𠊛𡨸"), QStringLiteral("HanaMinB"))
                 .outcome,
             SendOutcome::Done);
    QCOMPARE(m_office.documentText(), QStringLiteral("a 𠊛𡨸 b"));
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("a 𠊛𡨸"));
    // Each character beyond the BMP takes one position, so the two new characters are at 2 and 3,
    // and the spaces at 1 and 4 keep their font.
    for (int i : {2, 3})
        QCOMPARE(m_office.characterProperty(i, asian), QStringLiteral("HanaMinB"));
    QVERIFY(m_office.characterProperty(1, asian) != QStringLiteral("HanaMinB"));
    QVERIFY(m_office.characterProperty(4, asian) != QStringLiteral("HanaMinB"));
    QVERIFY(m_office.undo());
    QCOMPARE(m_office.documentText(), QStringLiteral("a người chữ b"));
}

void OfficeSelectionTest::replacesTableCellsInOneUndo() {
    QVERIFY(m_office.openDocument(QStringLiteral("Bảng"), 0));
    // The cells are filled row by row: A1 "một", B1 "hai", A2 "ba", B2 "bốn"; the read gives them
    // in that order, one piece per cell.
    QVERIFY2(m_office.addTable(2, 2, {"một", "hai", "ba", "bốn"}),
             qPrintable(m_office.lastError()));
    QVERIFY(m_office.selectCells(QStringLiteral("A1"), QStringLiteral("B2")));
    OfficeBridge bridge(m_office.connection());
    const SendResult read = bridge.readSelection();
    QCOMPARE(read.outcome, SendOutcome::Done);
    QCOMPARE(read.text, selectionParagraphs({"một", "hai", "ba", "bốn"}));
    // The replacement is split at the paragraph separator and goes into the cells in the same
    // order, one piece per cell.
    QCOMPARE(bridge
                 .replaceSelection(read.text, selectionParagraphs({"𠬠", "仍", "巴", "𦊚"}),
                                   QStringLiteral("HanaMinB"))
                 .outcome,
             SendOutcome::Done);
    QCOMPARE(m_office.cellText(QStringLiteral("A1")), QStringLiteral("𠬠"));
    QCOMPARE(m_office.cellText(QStringLiteral("B1")), QStringLiteral("仍"));
    QCOMPARE(m_office.cellText(QStringLiteral("A2")), QStringLiteral("巴"));
    QCOMPARE(m_office.cellText(QStringLiteral("B2")), QStringLiteral("𦊚"));
    QVERIFY(m_office.undo());
    QCOMPARE(m_office.cellText(QStringLiteral("A1")), QStringLiteral("một"));
    QCOMPARE(m_office.cellText(QStringLiteral("B2")), QStringLiteral("bốn"));
}

// "Nam bắc đông" is opened with 4 to 7 ("bắc") selected; each row then moves the selection
// elsewhere, to a larger range, or to a bare caret.
void OfficeSelectionTest::refusesChangedSelection_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("other text") << 8 << 11;
    QTest::newRow("more text") << 4 << 11;
    QTest::newRow("a caret") << 4 << 4;
}

void OfficeSelectionTest::refusesChangedSelection() {
    QFETCH(int, start);
    QFETCH(int, end);
    const QString document = QStringLiteral("Nam bắc đông");
    QVERIFY(m_office.openDocument(document, 0));
    QVERIFY(m_office.select(4, 7));
    OfficeBridge bridge(m_office.connection());
    const SendResult read = bridge.readSelection();
    QCOMPARE(read.text, QStringLiteral("bắc"));
    // The user selects something else before the conversion comes back.
    QVERIFY(m_office.select(start, end));
    const SendResult replaced = bridge.replaceSelection(read.text, QStringLiteral("北"), QString());
    QCOMPARE(replaced.outcome, SendOutcome::Failed);
    // Both issues are accepted, because a bare caret may be reported as empty rather than as
    // changed.
    QVERIFY(replaced.issue == SelectionIssue::Changed || replaced.issue == SelectionIssue::Empty);
    const SendResult readings = bridge.setReadings(read.text, {"a", "b", "c"});
    QCOMPARE(readings.outcome, SendOutcome::Failed);
    QCOMPARE(m_office.documentText(), document);
    // Every character is checked, so a refused setReadings must also leave no ruby anywhere.
    for (int i = 0; i < codePoints(document); ++i)
        QCOMPARE(m_office.characterProperty(i, ruby), QString());
}

void OfficeSelectionTest::setsReadingsInOneUndo() {
    // A Nôm line: beyond the BMP, in the BMP, a mark that has no reading.
    const QString line = QStringLiteral("𠊛南，𡨸");
    QVERIFY(m_office.openDocument(QStringLiteral("x") + line + QStringLiteral("y"), 0));
    // The "x" before and "y" after the line stay outside the selection; their rubies are checked
    // at 0 and 5.
    QVERIFY(m_office.select(1, 1 + codePoints(line)));
    OfficeBridge bridge(m_office.connection());
    const SendResult read = bridge.readSelection();
    QCOMPARE(read.text, line);
    const QStringList readings{"người", "nam", "", "chữ"};
    QCOMPARE(bridge.setReadings(read.text, readings).outcome, SendOutcome::Done);
    QCOMPARE(m_office.documentText(), QStringLiteral("x") + line + QStringLiteral("y"));
    QCOMPARE(m_office.characterProperty(0, ruby), QString());
    for (int i = 0; i < readings.size(); ++i)
        QCOMPARE(m_office.characterProperty(1 + i, ruby), readings[i]);
    QCOMPARE(m_office.characterProperty(5, ruby), QString());

    // A single undo must take off all four readings together.
    QVERIFY(m_office.undo());
    for (int i = 0; i < readings.size(); ++i)
        QCOMPARE(m_office.characterProperty(1 + i, ruby), QString());
    QCOMPARE(m_office.documentText(), QStringLiteral("x") + line + QStringLiteral("y"));
}

void OfficeSelectionTest::readingsAgainReplaceAndEmptyRemoves() {
    // "南\r北" has 南 at 0, the break at 1 and 北 at 2, so the readings list has three entries, with
    // an empty one for the break.
    const QString text = documentParagraphs({"南", "北"});
    QVERIFY(m_office.openDocument(QString(text).replace(QLatin1Char('\n'), QLatin1Char('\r')), 0));
    QVERIFY(m_office.select(0, 3));
    OfficeBridge bridge(m_office.connection());
    const QString taken = bridge.readSelection().text;
    QCOMPARE(taken, selectionParagraphs({"南", "北"}));
    QCOMPARE(bridge.setReadings(taken, {"nam", "", "bắc"}).outcome, SendOutcome::Done);
    // The second run replaces the first: 南 gets "nôm", and an empty reading clears the ruby of 北.
    QCOMPARE(bridge.setReadings(taken, {"nôm", "", ""}).outcome, SendOutcome::Done);
    QCOMPARE(m_office.characterProperty(0, ruby), QStringLiteral("nôm"));
    QCOMPARE(m_office.characterProperty(2, ruby), QString());
    // Taken back one run at a time.
    QVERIFY(m_office.undo());
    QCOMPARE(m_office.characterProperty(0, ruby), QStringLiteral("nam"));
    QCOMPARE(m_office.characterProperty(2, ruby), QStringLiteral("bắc"));
    // Removing is one more run, with no readings (Undo may have moved the selection).
    QVERIFY(m_office.select(0, 3));
    // An all-empty list clears every reading, and it counts as a run of its own that undo can take
    // back.
    const SendResult removed = bridge.setReadings(taken, {"", "", ""});
    QVERIFY2(removed.ok(), qPrintable(removed.detail));
    QCOMPARE(m_office.characterProperty(0, ruby), QString());
    QCOMPARE(m_office.characterProperty(2, ruby), QString());
    // This undo takes back only the removal, bringing back the state after the first undo, in
    // which 北 reads "bắc".
    QVERIFY(m_office.undo());
    QCOMPARE(m_office.characterProperty(2, ruby), QStringLiteral("bắc"));
}

void OfficeSelectionTest::replacesThroughQueue() {
    QVERIFY(m_office.openDocument(QStringLiteral("Nam bắc"), 0));
    QVERIFY(m_office.select(0, 7));
    // The queue owns the bridge and answers each call once through the finished signal; the QTRY
    // macros keep the event loop running while they wait.
    BridgeQueue queue(std::make_unique<OfficeBridge>(m_office.connection()));
    QSignalSpy finished(&queue, &BridgeQueue::finished);
    QString taken;
    // The callback writes into taken by reference; once the first finished signal has arrived, it
    // has already run.
    queue.readSelection(nullptr, [&](const SendResult& result) { taken = result.text; });
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(taken, QStringLiteral("Nam bắc"));
    queue.replaceSelection(taken, QStringLiteral("南北"), QString());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    // The second finished signal carries the SendResult as its second argument.
    QCOMPARE(finished.at(1).at(1).value<SendResult>().outcome, SendOutcome::Done);
    QCOMPARE(m_office.documentText(), QStringLiteral("南北"));
}

QTEST_GUILESS_MAIN(OfficeSelectionTest)
#include "test_officeselection.moc"
