// A text that could not be put into the document goes on the clipboard, and
// the dictionary window says so on a line under its banner, without a box
// to close; the next text that arrives takes the line away. Checked with the
// recording bridge made unavailable, for every way a window sends, and with
// the real office bridge pointed where no office listens.
#include "app/windowset.h"
#include "bridge/bridgequeue.h"
#include "bridge/officebridge.h"
#include "bridge/recordingbridge.h"
#include "shell/documentsender.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/showwindow.h"
#include "tests/common/testdictionary.h"
#include "windows/toolbar.h"
#include "windows/viethanwindow.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Two rows for the reading "nam". In code order 南 comes first and 男 second, which the ways in
// sendBy rely on.
TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = {
        {QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
        {QStringLiteral("nam"), QStringLiteral("男"), QStringLiteral("man, male")},
    };
    return c;
}

// The Viet-to-Han window over a dictionary file made here, with the word
// processor the test gives.
struct Fixture {
    // The bridge is whatever the test passes: a RecordingBridge it can switch off, or a real
    // OfficeBridge. The window is shown and active before any test step.
    explicit Fixture(std::unique_ptr<WordBridge> bridge)
        : db(dict.path(), TestDictionary::password()), session(db, std::move(bridge)) {
        session.showMessage = [this](const QString& text, const QString&) { messages << text; };
        session.exitProgram = [](int) {};
        session.options().setCandidateOrder(lookup::CandidateOrder::ByCode);
        registerWindows(session);
        window = showActive<VietHanWindow>(session, WindowKind::VietHan);
    }
    QLineEdit* reading() const { return window->findChild<QLineEdit*>(QStringLiteral("TextBox1")); }
    // The line that reports a failed send, hidden until a send fails.
    QLabel* line() const { return window->findChild<QLabel*>(QStringLiteral("sendProblem")); }
    QPushButton* slot(int i) const {
        return window->findChild<QPushButton*>(QStringLiteral("CommandButton1(%1)").arg(i));
    }

    TestDictionary dict{content()};
    store::DictionaryDb db;
    Session session;
    VietHanWindow* window = nullptr;
    QStringList messages;
};

// The ways a window sends: what is done, and what should arrive.
enum class Way { FunctionKey, DigitOnSlot, ShiftEnter, PasteToWord };

// Puts "nam" in the reading box as one key event carrying the whole text, then sends one way and
// returns what should arrive. F1 sends 南, digit 2 on slot 1 sends 男, and Shift+Enter sends the
// reading itself. Paste to Word sends the selected meaning of 南 once slot 0 has shown it.
QString sendBy(Fixture& f, Way way) {
    QTest::sendKeyEvent(QTest::Click, f.reading(), Qt::Key_unknown, QStringLiteral("nam"),
                        Qt::NoModifier);
    switch (way) {
    case Way::FunctionKey:
        QTest::keyClick(f.reading(), Qt::Key_F1);
        return QStringLiteral("南");
    case Way::DigitOnSlot:
        f.slot(1)->setFocus();
        QTest::keyClick(f.slot(1), Qt::Key_2);
        return QStringLiteral("男");
    case Way::ShiftEnter:
        QTest::keyClick(f.reading(), Qt::Key_Return, Qt::ShiftModifier);
        return QStringLiteral("nam");
    case Way::PasteToWord: {
        QTest::mouseClick(f.slot(0), Qt::LeftButton);
        auto* meanings = f.window->findChild<QPlainTextEdit*>(QStringLiteral("TextBox2"));
        meanings->selectAll();
        f.window->findChild<Toolbar*>()->pasteToWord();
        return QStringLiteral("south");
    }
    }
    // A Way outside the four expects the empty text.
    return QString();
}

} // namespace

// Registers Way as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(Way)

class SendProblemTest : public QObject {
    Q_OBJECT

private slots:
    // Clears the clipboard before each test so an earlier text cannot satisfy a clipboard check.
    void init() { QGuiApplication::clipboard()->clear(); }
    void eachOutcomeIsWorded_data();
    void eachOutcomeIsWorded();
    void failedSendGoesToTheClipboard_data();
    void failedSendGoesToTheClipboard();
    void noOfficeListening();
    void lineHasARowOfItsOwn();
};

// The done outcome and a failed empty slot say nothing; every other outcome names the text.
// Multi-line text is cut to its start: "line one\nof the meanings" is worded as "line one of…".
void SendProblemTest::eachOutcomeIsWorded_data() {
    QTest::addColumn<SendResult>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::newRow("done") << SendResult::done() << "南" << QString();
    QTest::newRow("unreachable") << SendResult::unreachable(QStringLiteral("no office")) << "南"
                                 << "Writer is not reachable: 南 is on the clipboard. Right-click "
                                    "the board to start Writer.";
    QTest::newRow("timed out") << SendResult::timedOut(QStringLiteral("slow")) << "南"
                               << "Writer did not answer in time: 南 is on the clipboard. It may "
                                  "still arrive in the document.";
    QTest::newRow("failed") << SendResult::failed(QStringLiteral("no document")) << "𠊛"
                            << "Writer could not take 𠊛: it is on the clipboard. Is a document "
                               "open in Writer?";
    QTest::newRow("an empty slot: nothing lost")
        << SendResult::failed(QStringLiteral("empty")) << "" << QString();
    QTest::newRow("long text, by its start")
        << SendResult::unreachable(QStringLiteral("no office")) << "line one\nof the meanings"
        << "Writer is not reachable: line one of… is on the clipboard. Right-click the board to "
           "start Writer.";
}

void SendProblemTest::eachOutcomeIsWorded() {
    QFETCH(SendResult, result);
    QFETCH(QString, text);
    QFETCH(QString, said);
    QCOMPARE(DocumentSender::problemText(text, result), said);
}

void SendProblemTest::failedSendGoesToTheClipboard_data() {
    QTest::addColumn<Way>("way");
    QTest::newRow("F1 on the reading box") << Way::FunctionKey;
    QTest::newRow("a digit on a slot") << Way::DigitOnSlot;
    QTest::newRow("Shift+Enter") << Way::ShiftEnter;
    QTest::newRow("Paste to Word") << Way::PasteToWord;
}

// The raw bridge pointer is kept after ownership passes to the fixture so that availability can be
// toggled. The spy's first argument is the text sent and its second the SendResult. A later
// successful F1, with "nam" still in the box, hides the line and clears it.
void SendProblemTest::failedSendGoesToTheClipboard() {
    QFETCH(Way, way);
    auto* bridge = new RecordingBridge;
    Fixture f{std::unique_ptr<WordBridge>(bridge)};
    QVERIFY(f.line());
    QVERIFY(!f.line()->isVisible());
    bridge->setAvailable(false);
    QSignalSpy sent(&f.session.sender(), &DocumentSender::sent);
    const QString text = sendBy(f, way);
    QVERIFY(sent.wait());
    QCOMPARE(sent[0][0].toString(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QVERIFY(f.line()->isVisible());
    QVERIFY2(f.line()->text().startsWith(QStringLiteral("Writer is not reachable: ")),
             qPrintable(f.line()->text()));
    QVERIFY(f.line()->text().contains(text));
    QCOMPARE(f.messages, QStringList()); // no box to close

    // The next send that arrives takes the line away.
    bridge->setAvailable(true);
    sent.clear();
    QTest::keyClick(f.reading(), Qt::Key_F1);
    QVERIFY(sent.wait());
    QVERIFY(sent[0][1].value<SendResult>().ok());
    QVERIFY(!f.line()->isVisible());
    QCOMPARE(f.line()->text(), QString());
}

// A pipe name carrying the process id, where no office listens, makes the real bridge report
// Unreachable with the same wording as the table.
void SendProblemTest::noOfficeListening() {
    const QString nobody =
        QStringLiteral("pipe,name=pelinart-nobody-%1").arg(QCoreApplication::applicationPid());
    Fixture f{std::make_unique<OfficeBridge>(nobody)};
    QSignalSpy sent(&f.session.sender(), &DocumentSender::sent);
    sendBy(f, Way::FunctionKey);
    QVERIFY(sent.wait());
    QCOMPARE(sent[0][1].value<SendResult>().outcome, SendOutcome::Unreachable);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("南"));
    QVERIFY(f.line()->isVisible());
    QCOMPARE(f.line()->text(),
             QStringLiteral("Writer is not reachable: 南 is on the clipboard. Right-click the "
                            "board to start Writer."));
    QCOMPARE(f.messages, QStringList());
}

namespace {

// The places of the window's visible controls, by name.
QMap<QString, QRect> placesOf(QWidget* design) {
    QMap<QString, QRect> places;
    for (QWidget* child : design->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            places.insert(child->objectName(), child->geometry());
    }
    return places;
}

} // namespace

// While the line is shown it overlaps no visible control, and what fit inside the designed size
// still fits in the window. The window grows taller, with design growing alongside it. A
// successful send restores the designed size and every control's place exactly.
void SendProblemTest::lineHasARowOfItsOwn() {
    auto* bridge = new RecordingBridge;
    Fixture f{std::unique_ptr<WordBridge>(bridge)};
    QWidget* design = f.window->design();
    const QSize designed = f.window->size();
    const QMap<QString, QRect> before = placesOf(design);
    QVERIFY(before.contains(QStringLiteral("TextBox1")));
    QVERIFY(!before.contains(QStringLiteral("sendProblem")));

    bridge->setAvailable(false);
    QSignalSpy sent(&f.session.sender(), &DocumentSender::sent);
    sendBy(f, Way::FunctionKey);
    QVERIFY(sent.wait());
    QVERIFY(f.line()->isVisible());
    // The line covers nothing, and the window still shows all of it.
    const QRect line = f.line()->geometry();
    for (QWidget* child : design->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == f.line() || !child->isVisible())
            continue;
        QVERIFY2(!line.intersects(child->geometry()), qPrintable(child->objectName()));
        // What the design shows whole (the banner starts above the top) stays whole.
        if (QRect(QPoint(0, 0), designed).contains(before.value(child->objectName())))
            QVERIFY2(f.window->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    QVERIFY(f.window->height() > designed.height());
    QCOMPARE(design->size(), f.window->size());

    // A send that arrives takes the row away: the window as designed again.
    bridge->setAvailable(true);
    sent.clear();
    QTest::keyClick(f.reading(), Qt::Key_F1);
    QVERIFY(sent.wait());
    QVERIFY(!f.line()->isVisible());
    QCOMPARE(f.window->size(), designed);
    QCOMPARE(placesOf(design), before);
}

QTEST_MAIN(SendProblemTest)
#include "test_sendproblem.moc"
