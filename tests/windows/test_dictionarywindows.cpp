// The two dictionary windows in real windows (offscreen) over a dictionary
// file made here: the look-up at every keystroke, paging through every row,
// sending a slot to the document, the details of a slot, the Alt commands,
// the slot font switch, the hand-over between the windows and the unseen
// second reading box.
#include "app/windowset.h"
#include "bridge/bridgequeue.h"
#include "bridge/recordingbridge.h"
#include "lookup/candidatelist.h"
#include "shell/session.h"
#include "shell/windowplaces.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/countingstore.h"
#include "tests/common/showwindow.h"
#include "tests/common/testdictionary.h"
#include "windows/board.h"
#include "windows/hanvietwindow.h"
#include "windows/viethanwindow.h"

#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <functional>

namespace {

// Many lines, so that the meanings box has something to scroll; 行 stands
// inside so that it can be handed over.
QString longMeaning() {
    QStringList lines{QStringLiteral("south")};
    for (int i = 1; i < 40; ++i)
        lines << QStringLiteral("line %1 of the meanings").arg(i);
    lines[20] = QStringLiteral("see also 行 and 𠊛𡨸");
    return lines.join(QLatin1Char('\n'));
}

TestDictionaryContent content() {
    TestDictionaryContent c;
    for (const auto& [reading, count] :
         {std::pair{QStringLiteral("chín"), 9}, std::pair{QStringLiteral("mười"), 10},
          std::pair{QStringLiteral("tám"), 18}, std::pair{QStringLiteral("sáu"), 60}}) {
        const auto rows = TestDictionary::numberedEntries(reading, count);
        c.entries.insert(c.entries.end(), rows.begin(), rows.end());
    }
    const std::vector<store::DictEntry> named = {
        {QStringLiteral("nam"), QStringLiteral("南"), longMeaning()},
        {QStringLiteral("nam"), QStringLiteral("男"), QStringLiteral("man, male")},
        {QStringLiteral("nam"), QStringLiteral("喃"), QStringLiteral("to chatter")},
        {QStringLiteral("hàng"), QStringLiteral("行"), QStringLiteral("row, line; a shop")},
        {QStringLiteral("hành"), QStringLiteral("行"), QStringLiteral("to walk, to act")},
        {QStringLiteral("hạnh"), QStringLiteral("行"), QStringLiteral("conduct")},
        {QStringLiteral("người"), QStringLiteral("𠊛"), QStringLiteral("person")},
        {QStringLiteral("hoà"), QStringLiteral("和"), QStringLiteral("harmony")},
        {QStringLiteral("khoá"), QStringLiteral("鎖"), QStringLiteral("lock")},
        {QStringLiteral("thuỷ"), QStringLiteral("水"), QStringLiteral("water")},
        {QStringLiteral("huý"), QStringLiteral("諱"), QStringLiteral("a tabooed name")},
        {QStringLiteral("quý"), QStringLiteral("貴"), QStringLiteral("precious")},
        {QStringLiteral("giá"), QStringLiteral("價"), QStringLiteral("price")},
    };
    c.entries.insert(c.entries.end(), named.begin(), named.end());
    return c;
}

QString numbered(int i) {
    const char32_t cp = 0x4E00 + static_cast<char32_t>(i);
    return QString::fromUcs4(&cp, 1);
}

// The program's windows over a real dictionary file, a recording bridge, and
// messages and the exit noted instead of shown.
struct Fixture {
    Fixture()
        : db(dict.path(), TestDictionary::password()), counting(db),
          session(counting, std::unique_ptr<WordBridge>(&bridge)) {
        session.showMessage = [this](const QString& text, const QString&) { messages << text; };
        session.exitProgram = [this](int code) { exitCode = code; };
        // The order the dictionary lists them in, as the windows were first made.
        session.options().setCandidateOrder(lookup::CandidateOrder::ByCode);
        session.options().setCjkvFont1(QStringLiteral("HanaMinA"));
        session.options().setCjkvFont2(QStringLiteral("BabelStone Han"));
        session.ranking().setLookUpListener(counting.lookUps());
        registerWindows(session);
    }
    // The window, once the look-up index it reads after its first picture is there.
    template <typename T> T* show(WindowKind kind) {
        T* shown = showActive<T>(session, kind);
        if (!QTest::qWaitFor([this] { return session.ranking().ready(); }))
            qWarning("the look-up index was not read");
        return shown;
    }
    VietHanWindow* vietHan() { return show<VietHanWindow>(WindowKind::VietHan); }
    HanVietWindow* hanViet() { return show<HanVietWindow>(WindowKind::HanViet); }
    QWidget* window(WindowKind kind) { return session.windows().instance(kind); }

    TestDictionary dict{content()};
    store::DictionaryDb db;
    CountingStore counting;
    RecordingBridge& bridge = *new RecordingBridge; // the session's queue owns it
    Session session;
    QStringList messages;
    int exitCode = -1;
};

template <typename T = QWidget> T* child(QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning() << "no control" << name;
    return found;
}

QLineEdit* reading(QWidget* w) {
    return child<QLineEdit>(w, QStringLiteral("TextBox1"));
}
QLineEdit* detail(QWidget* w) {
    return child<QLineEdit>(w, QStringLiteral("TextBox6"));
}
QPlainTextEdit* meanings(QWidget* w) {
    return child<QPlainTextEdit>(w, QStringLiteral("TextBox2"));
}
QPushButton* slot(QWidget* w, int i) {
    return child<QPushButton>(w, QStringLiteral("CommandButton1(%1)").arg(i));
}
QPushButton* next(QWidget* w) {
    return child<QPushButton>(w, QStringLiteral("tiep1"));
}
QPushButton* previous(QWidget* w) {
    return child<QPushButton>(w, QStringLiteral("tiep2"));
}

QStringList captions(QWidget* w) {
    QStringList out;
    for (int i = 0; i < CandidateList::slotCount; ++i)
        out << slot(w, i)->text();
    return out;
}

// Text as a user types it: ASCII key by key, anything else as one key event
// carrying the text (Qt Test has no keys for it).
void type(QWidget* w, const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(w, text);
    else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
}

void mouseOn(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPoint at(5, 5);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The next action shows window modal: step runs inside that wait once the
// window is active, then the window is hidden so the wait ends.
void duringModal(QWidget* window, std::function<void()> step) {
    QTimer::singleShot(0, window, [window, step = std::move(step)] {
        if (!QTest::qWaitForWindowActive(window))
            qWarning() << "the modal window did not become active";
        step();
        window->hide();
    });
}

} // namespace

class DictionaryWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    void nothingFoundIsSaid_data();
    void nothingFoundIsSaid();

    // Viet-to-Han
    void controlsStayInTheirPlaces_data();
    void controlsStayInTheirPlaces();
    void everyKeystrokeRunsOneLookUp();
    void rankedIndexIsReadAfterTheFirstPicture();
    void telexComposesInTheReadingBox();
    void listsEveryRowPageByPage_data();
    void listsEveryRowPageByPage();
    void sendsTheSlotOfThePageShown_data();
    void sendsTheSlotOfThePageShown();
    void keypadDigitsSendNothing();
    void emptySlotSendsNothing();
    void withoutWordProcessorNothingIsReported();
    void letterOnASlotGoesBackToTheReading();
    void slotClickShowsItsEntryFromTheStart();
    void mouseOnTheReadingBox();
    void toneVariantsFindTheEntry_data();
    void toneVariantsFindTheEntry();
    void altFSwitchesTheSlotFont_data();
    void altFSwitchesTheSlotFont();
    void altCommandsOnASlot_data();
    void altCommandsOnASlot();
    void readingBoxAltKeys_data();
    void readingBoxAltKeys();
    void boardMenuWorksWhileADictionaryIsShown();
    void quickTypingWritesALine();
    void quickTypingFullWidthMarks();
    void pageCountIsShown();
    void rightButtonHandsTheSelectionOver();
    void secondReadingBox();
    void survivesHidingAndTheCloseBox();

    // Han-to-Viet
    void characterShowsItsReadings();
    void pendingCharacterIsLookedUpOnActivation();
    void switchAndBackLooksUpAgain();
    void rightButtonLooksTheSelectionUpHere();
    void readingBoxTakesTwoCharacters();
    void readingBoxTakesALine();
    void radicalAndStrokeButtons();
};

void DictionaryWindowsTest::controlsStayInTheirPlaces_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("Viet-to-Han") << int(WindowKind::VietHan) << "Pelinart – Viet → Han";
    QTest::newRow("Han-to-Viet") << int(WindowKind::HanViet) << "Pelinart – Han → Viet";
}

// The window opens at its place; every control lies inside the client area
// except Text5, below it; the toolbar's column holds only its icons.
void DictionaryWindowsTest::controlsStayInTheirPlaces() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    Fixture f;
    auto* window = f.show<DictionaryWindow>(WindowKind(kind));
    // Its first place: at the right edge of the screen, under the board.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(window->geometry(),
             QRect(WindowPlaces::firstPlace(WindowPlaces::FirstPlace::RightEdge, QSize(329, 408),
                                            screen, QPoint(300, 23)),
                   QSize(329, 408)));
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(window->windowTitle(), title);
    const QRect toolbar(5, 58, 19, 217);
    QWidget* design = child(window, QStringLiteral("design"));
    for (QWidget* control : design->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = control->geometry();
        if (control->objectName() == QLatin1String("Text5")) {
            QVERIFY(r.top() >= design->height());
            continue;
        }
        if (control->objectName() == QLatin1String("Picture4")) // reaches above by design
            continue;
        if (!control->isVisible()) // the notice line, while there is nothing to say
            continue;
        if (control->objectName().startsWith(QLatin1String("Picture"))) // the toolbar's icons
            continue;
        QVERIFY2(design->rect().contains(r), qPrintable(control->objectName()));
        QVERIFY2(!r.intersects(toolbar), qPrintable(control->objectName()));
    }
    QCOMPARE(child<QPushButton>(window, QStringLiteral("Command2"))->toolTip(),
             QStringLiteral("Change the dictionary"));
    QCOMPARE(child<QPushButton>(window, QStringLiteral("Command1"))->toolTip(),
             QStringLiteral("Hide this dictionary"));
    QCOMPARE(next(window)->toolTip(), QStringLiteral("next"));
    QCOMPARE(previous(window)->toolTip(), QStringLiteral("prev"));
    QVERIFY(!next(window)->isEnabled());
    QVERIFY(!previous(window)->isEnabled());
    QCOMPARE(QApplication::focusWidget(), reading(window));
}

void DictionaryWindowsTest::everyKeystrokeRunsOneLookUp() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    auto* box = reading(window);
    f.counting.queries.clear();
    type(box, QStringLiteral("nam"));
    QCOMPARE(f.counting.queries, (QStringList{QStringLiteral("han:n"), QStringLiteral("han:na"),
                                              QStringLiteral("han:nam")}));
    // In character order, the digits of the filled slots blue.
    QCOMPARE(captions(window).mid(0, 4), (QStringList{QStringLiteral("南"), QStringLiteral("喃"),
                                                      QStringLiteral("男"), QString()}));
    QCOMPARE(
        child<QLabel>(window, QStringLiteral("Label1(2)"))->palette().color(QPalette::WindowText),
        QColor(Qt::blue));
    QCOMPARE(
        child<QLabel>(window, QStringLiteral("Label1(3)"))->palette().color(QPalette::WindowText),
        QColor(Qt::black));
    QCOMPARE(window->inputCopy(), QStringLiteral("nam"));
    QCOMPARE(QApplication::focusWidget(), box);

    // Deleting the reading empties the window.
    QTest::mouseClick(slot(window, 0), Qt::LeftButton);
    QVERIFY(!meanings(window)->toPlainText().isEmpty());
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(captions(window).join(QString()), QString());
    QCOMPARE(meanings(window)->toPlainText(), QString());
    QCOMPARE(detail(window)->text(), QString());
    QVERIFY(!next(window)->isEnabled());
    QCOMPARE(f.counting.queries.size(), 3); // the empty reading asks nothing
}

// With the ranked order the index is read once the window has been drawn,
// not on the first key: the first key costs what every key costs.
void DictionaryWindowsTest::rankedIndexIsReadAfterTheFirstPicture() {
    Fixture f;
    f.session.options().setCandidateOrder(lookup::CandidateOrder::Ranked);
    VietHanWindow* window = f.vietHan();
    QTRY_VERIFY(f.session.ranking().ready());
    QCOMPARE(f.counting.queries.count(QStringLiteral("ranked")), 1);

    f.counting.queries.clear();
    type(reading(window), QStringLiteral("nam"));
    QCOMPARE(captions(window).mid(0, 3).join(QString()).size(), 3);
    QVERIFY(!f.counting.queries.contains(QStringLiteral("ranked")));

    // Activating the window again reads nothing again.
    window->hide();
    f.vietHan();
    QTest::qWait(50);
    QVERIFY(!f.counting.queries.contains(QStringLiteral("ranked")));
}

// With Telex chosen, plain keys compose the syllable as it is looked up.
void DictionaryWindowsTest::telexComposesInTheReadingBox() {
    Fixture f;
    f.session.options().setConvention(spelling::InputConvention::Telex);
    VietHanWindow* window = f.vietHan();
    QTest::keyClicks(reading(window), QStringLiteral("nguwowif"));
    QCOMPARE(reading(window)->text(), QStringLiteral("người"));
    QCOMPARE(captions(window).first(), QStringLiteral("𠊛"));
    QCOMPARE(f.counting.queries.count(QStringLiteral("han:người")), 1);
    // The Han-to-Viet box takes characters: no composing there.
    HanVietWindow* hanViet = f.hanViet();
    QTest::keyClicks(reading(hanViet), QStringLiteral("as"));
    QCOMPARE(reading(hanViet)->text(), QStringLiteral("as"));
}

void DictionaryWindowsTest::listsEveryRowPageByPage_data() {
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("byKey");
    for (const auto& [syllable, rows] :
         {std::pair{QStringLiteral("chín"), 9}, std::pair{QStringLiteral("mười"), 10},
          std::pair{QStringLiteral("tám"), 18}, std::pair{QStringLiteral("sáu"), 60}}) {
        QTest::addRow("%d rows, PgDn", rows) << syllable << rows << true;
        QTest::addRow("%d rows, >", rows) << syllable << rows << false;
    }
}

// Every row is listed, nine a page, however many there are.
void DictionaryWindowsTest::listsEveryRowPageByPage() {
    QFETCH(QString, syllable);
    QFETCH(int, rows);
    QFETCH(bool, byKey);
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), syllable);
    QCOMPARE(next(window)->isEnabled(), rows > 9);

    QStringList seen = captions(window);
    int pages = 1;
    while (next(window)->isEnabled()) {
        if (byKey)
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_PageDown);
        else
            QTest::mouseClick(next(window), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), slot(window, 0));
        QVERIFY(previous(window)->isEnabled());
        seen += captions(window);
        QVERIFY(++pages < 20);
    }
    seen.removeAll(QString());
    QStringList expected;
    for (int i = 0; i < rows; ++i)
        expected << numbered(i);
    QCOMPARE(seen, expected);
    // The key stops on the last rows; the button after the first page with
    // an empty slot, so after a full last page it shows an empty one.
    const int lastPage = (rows - 1) / 9;
    const bool emptyPageAfter = !byKey && rows > 9 && rows % 9 == 0;
    QCOMPARE(window->candidates().page(), emptyPageAfter ? lastPage + 1 : lastPage);

    while (previous(window)->isEnabled())
        QTest::keyRelease(slot(window, 0), Qt::Key_PageUp);
    QCOMPARE(window->candidates().page(), 0);
    QCOMPARE(captions(window).first(), numbered(0));
    QCOMPARE(next(window)->isEnabled(), rows > 9);
}

void DictionaryWindowsTest::sendsTheSlotOfThePageShown_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("sent");
    QTest::newRow("F4 in the reading") << "TextBox1" << int(Qt::Key_F4) << 0 << 3;
    QTest::newRow("shift+F4 in the reading")
        << "TextBox1" << int(Qt::Key_F4) << int(Qt::ShiftModifier) << 3;
    QTest::newRow("F1 in the meanings") << "TextBox2" << int(Qt::Key_F1) << 0 << 0;
    QTest::newRow("F9 on a slot") << "CommandButton1(4)" << int(Qt::Key_F9) << 0 << 8;
    QTest::newRow("1 on a slot") << "CommandButton1(4)" << int(Qt::Key_1) << 0 << 0;
    QTest::newRow("9 on a slot") << "CommandButton1(4)" << int(Qt::Key_9) << 0 << 8;
    QTest::newRow("ctrl+5 on a slot")
        << "CommandButton1(4)" << int(Qt::Key_5) << int(Qt::ControlModifier) << 4;
}

// On page 1: the slot's character alone, in the first font, then the whole
// reading selected for the next syllable.
void DictionaryWindowsTest::sendsTheSlotOfThePageShown() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, sent);
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("sáu"));
    QTest::keyRelease(reading(window), Qt::Key_PageDown);
    QCOMPARE(window->candidates().page(), 1);
    f.bridge.clearCalls();

    QWidget* target = child(window, from);
    target->setFocus();
    QTest::keyPress(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.bridge.calls(), QStringList()); // keys act on release
    QTest::keyRelease(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The window does not wait for the word processor.
    QCOMPARE(QApplication::focusWidget(), reading(window));
    QCOMPARE(reading(window)->selectedText(), QStringLiteral("sáu"));
    QTRY_COMPARE(f.bridge.calls(),
                 QStringList{QStringLiteral("insert[HanaMinA,after]:") + numbered(9 + sent)});
    // A key held down sends once.
    QTRY_COMPARE(f.session.bridge().pendingCount(), 0);
    QKeyEvent repeat(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), QString(), true);
    QApplication::sendEvent(target, &repeat);
    QCOMPARE(f.session.bridge().pendingCount(), 0);
    QCOMPARE(f.bridge.calls().size(), 1);
}

void DictionaryWindowsTest::keypadDigitsSendNothing() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("nam"));
    slot(window, 0)->setFocus();
    f.bridge.clearCalls();
    QTest::keyClick(slot(window, 0), Qt::Key_1, Qt::KeypadModifier);
    QTest::keyClick(slot(window, 0), Qt::Key_9, Qt::KeypadModifier);
    QCOMPARE(f.session.bridge().pendingCount(), 0);
    QCOMPARE(f.bridge.calls(), QStringList());
    QCOMPARE(QApplication::focusWidget(), slot(window, 0));
}

// An empty slot makes no call of the word processor; the reading is
// selected as after any send, and nothing is said.
void DictionaryWindowsTest::emptySlotSendsNothing() {
    Fixture f;
    f.session.options().setCjkvFont1(QString()); // no font option: the font step is left out
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("nam"));
    f.bridge.clearCalls();
    QTest::keyClick(reading(window), Qt::Key_F9);
    QTest::qWait(200);
    QCOMPARE(f.session.bridge().pendingCount(), 0);
    QCOMPARE(f.bridge.calls(), QStringList());
    QCOMPARE(QApplication::focusWidget(), reading(window));
    QCOMPARE(reading(window)->selectedText(), QStringLiteral("nam"));
    QCOMPARE(f.messages, QStringList());
}

void DictionaryWindowsTest::withoutWordProcessorNothingIsReported() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("nam"));
    f.bridge.setSelection(QStringLiteral("kept"));
    f.bridge.setAvailable(false);
    f.bridge.clearCalls();
    QTest::keyClick(reading(window), Qt::Key_F1);
    QTRY_COMPARE(f.bridge.calls(), QStringList{QStringLiteral("failed:insert[HanaMinA,after]:南")});
    QCOMPARE(f.bridge.selection(), QStringLiteral("kept"));
    QCOMPARE(f.messages, QStringList());
    QCOMPARE(f.exitCode, -1);
    QCOMPARE(reading(window)->selectedText(), QStringLiteral("nam"));
}

void DictionaryWindowsTest::letterOnASlotGoesBackToTheReading() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("nam"));
    slot(window, 2)->setFocus();
    QTest::keyClick(slot(window, 2), Qt::Key_X);
    QCOMPARE(QApplication::focusWidget(), reading(window));
    QCOMPARE(reading(window)->text(), QStringLiteral("nam"));
    QCOMPARE(reading(window)->selectedText(), QStringLiteral("nam"));
    // The next key typed replaces the reading.
    QTest::keyClicks(reading(window), QStringLiteral("h"));
    QCOMPARE(reading(window)->text(), QStringLiteral("h"));
}

// Slot 2 of page 1 is entry 11; its meanings show from their start even
// after the box was scrolled; the focus stays on the slot.
void DictionaryWindowsTest::slotClickShowsItsEntryFromTheStart() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("nam"));
    QTest::mouseClick(slot(window, 0), Qt::LeftButton);
    QCOMPARE(detail(window)->text(), QStringLiteral("南"));
    QCOMPARE(meanings(window)->toPlainText(), longMeaning());
    QScrollBar* bar = meanings(window)->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    meanings(window)->moveCursor(QTextCursor::End);
    bar->setValue(bar->maximum());
    QTest::mouseClick(slot(window, 0), Qt::LeftButton);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(meanings(window)->textCursor().position(), 0);
    QCOMPARE(QApplication::focusWidget(), slot(window, 0));

    reading(window)->setText(QStringLiteral("sáu"));
    QTest::mouseClick(next(window), Qt::LeftButton);
    QTest::mouseClick(slot(window, 2), Qt::LeftButton);
    QCOMPARE(detail(window)->text(), numbered(11));
    QCOMPARE(meanings(window)->toPlainText(), QStringLiteral("meaning 11"));
    QCOMPARE(QApplication::focusWidget(), slot(window, 2));
    // An empty slot shows nothing.
    QTest::keyRelease(slot(window, 0), Qt::Key_PageDown);
    QTest::keyRelease(slot(window, 0), Qt::Key_PageDown);
    QTest::keyRelease(slot(window, 0), Qt::Key_PageDown);
    QTest::keyRelease(slot(window, 0), Qt::Key_PageDown);
    QTest::keyRelease(slot(window, 0), Qt::Key_PageDown);
    QCOMPARE(window->candidates().page(), 6);
    QTest::mouseClick(slot(window, 7), Qt::LeftButton);
    QCOMPARE(detail(window)->text(), QString());
    QCOMPARE(meanings(window)->toPlainText(), QString());
}

// Any button pressed selects the reading, and its release empties the box.
void DictionaryWindowsTest::mouseOnTheReadingBox() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    auto* box = reading(window);
    type(box, QStringLiteral("nam"));
    QTest::mouseClick(slot(window, 1), Qt::LeftButton);
    mouseOn(box, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    QCOMPARE(box->selectedText(), QStringLiteral("nam"));
    QCOMPARE(QApplication::focusWidget(), box);
    mouseOn(box, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QCOMPARE(box->text(), QString());
    QCOMPARE(captions(window).join(QString()), QString());
    QCOMPARE(detail(window)->text(), QString());
    QCOMPARE(meanings(window)->toPlainText(), QString());
}

void DictionaryWindowsTest::toneVariantsFindTheEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::newRow("hoà as stored") << QStringLiteral("hoà") << QStringLiteral("和");
    QTest::newRow("hòa") << QStringLiteral("hòa") << QStringLiteral("和");
    QTest::newRow("hòa decomposed") << QStringLiteral("hoa\u0300") << QStringLiteral("和");
    QTest::newRow("Hòa") << QStringLiteral("Hòa") << QStringLiteral("和");
    QTest::newRow("khóa") << QStringLiteral("khóa") << QStringLiteral("鎖");
    QTest::newRow("khoá") << QStringLiteral("khoá") << QStringLiteral("鎖");
    QTest::newRow("thủy") << QStringLiteral("thủy") << QStringLiteral("水");
    QTest::newRow("thuỷ") << QStringLiteral("thuỷ") << QStringLiteral("水");
    QTest::newRow("húy") << QStringLiteral("húy") << QStringLiteral("諱");
    QTest::newRow("huý") << QStringLiteral("huý") << QStringLiteral("諱");
    QTest::newRow("quý") << QStringLiteral("quý") << QStringLiteral("貴");
    QTest::newRow("giá") << QStringLiteral("giá") << QStringLiteral("價");
    QTest::newRow("người decomposed")
        << QStringLiteral("ngu\u031Bo\u031B\u0300i") << QStringLiteral("𠊛");
}

void DictionaryWindowsTest::toneVariantsFindTheEntry() {
    QFETCH(QString, typed);
    QFETCH(QString, found);
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), typed);
    QCOMPARE(reading(window)->text(), typed); // the reading stays as typed
    QCOMPARE(captions(window).first(), found);
    QCOMPARE(captions(window).at(1), QString());
    QTest::keyClick(reading(window), Qt::Key_F1);
    QTRY_COMPARE(f.bridge.calls(), QStringList{QStringLiteral("insert[HanaMinA,after]:") + found});
}

void DictionaryWindowsTest::altFSwitchesTheSlotFont_data() {
    QTest::addColumn<QString>("secondFont");
    QTest::addColumn<QString>("expected");
    QTest::newRow("second font set") << "BabelStone Han"
                                     << "BabelStone Han";
    // An empty option changes no slot's font.
    QTest::newRow("second font empty") << ""
                                       << "Arial Unicode MS";
}

void DictionaryWindowsTest::altFSwitchesTheSlotFont() {
    QFETCH(QString, secondFont);
    QFETCH(QString, expected);
    Fixture f;
    f.session.options().setCjkvFont2(secondFont);
    VietHanWindow* window = f.vietHan();
    auto* switchButton = child<QPushButton>(window, QStringLiteral("Command2"));
    type(reading(window), QStringLiteral("sáu"));
    QTest::keyRelease(reading(window), Qt::Key_PageDown);
    QCOMPARE(window->candidates().page(), 1);

    QTest::keyClick(slot(window, 0), Qt::Key_F, Qt::AltModifier);
    QVERIFY(switchButton->isHidden());
    QCOMPARE(window->candidates().page(), 0);
    QVERIFY(!previous(window)->isEnabled());
    QCOMPARE(captions(window).first(), numbered(0));
    for (int i = 0; i < CandidateList::slotCount; ++i)
        QCOMPARE(slot(window, i)->font().family(), expected);
    QCOMPARE(QApplication::focusWidget(), reading(window));

    QTest::keyRelease(reading(window), Qt::Key_PageDown);
    QTest::keyClick(slot(window, 0), Qt::Key_F, Qt::AltModifier);
    QVERIFY(!switchButton->isHidden());
    QCOMPARE(window->candidates().page(), 0);
    QCOMPARE(captions(window).first(), numbered(0));
    for (int i = 0; i < CandidateList::slotCount; ++i)
        QCOMPARE(slot(window, i)->font().family(), QStringLiteral("HanaMinA"));
    // Sending uses the first font in both states.
    f.bridge.clearCalls();
    QTest::keyClick(reading(window), Qt::Key_F1);
    QTRY_COMPARE(f.bridge.calls().size(), 1);
    QVERIFY(f.bridge.calls().first().startsWith(QStringLiteral("insert[HanaMinA,after]:")));
}

void DictionaryWindowsTest::altCommandsOnASlot_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shows"); // -1: no other window
    QTest::addColumn<bool>("stays");
    QTest::newRow("Alt+B") << int(Qt::Key_B) << int(WindowKind::Radicals) << false;
    QTest::newRow("Alt+T") << int(Qt::Key_T) << int(WindowKind::Strokes) << false;
    QTest::newRow("Alt+Q") << int(Qt::Key_Q) << -1 << false;
    QTest::newRow("Alt+N") << int(Qt::Key_N) << -1 << true;
    QTest::newRow("Alt+G") << int(Qt::Key_G) << -1 << true;
}

// From a slot, the stroke and radical windows come up modeless.
void DictionaryWindowsTest::altCommandsOnASlot() {
    QFETCH(int, key);
    QFETCH(int, shows);
    QFETCH(bool, stays);
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("nam"));
    QTest::keyClick(slot(window, 1), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(window->isVisible(), stays);
    if (shows >= 0) {
        QWidget* other = f.window(WindowKind(shows));
        QVERIFY(other->isVisible());
        QCOMPARE(other->windowModality(), Qt::NonModal);
    }
    QCOMPARE(f.session.bridge().pendingCount(), 0);
    QCOMPARE(f.bridge.calls(), QStringList());
}

void DictionaryWindowsTest::readingBoxAltKeys_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shows"); // shown modal; -1: none
    QTest::addColumn<bool>("stays");
    const int vietHan = int(WindowKind::VietHan);
    const int hanViet = int(WindowKind::HanViet);
    QTest::newRow("Viet-to-Han Alt+H") << vietHan << int(Qt::Key_H) << hanViet << false;
    QTest::newRow("Viet-to-Han Alt+Q") << vietHan << int(Qt::Key_Q) << -1 << false;
    QTest::newRow("Han-to-Viet Alt+V") << hanViet << int(Qt::Key_V) << vietHan << false;
    QTest::newRow("Han-to-Viet Alt+Q") << hanViet << int(Qt::Key_Q) << -1 << false;
    QTest::newRow("Han-to-Viet Alt+H") << hanViet << int(Qt::Key_H) << -1 << true;
}

void DictionaryWindowsTest::readingBoxAltKeys() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, shows);
    QFETCH(bool, stays);
    Fixture f;
    auto* window = f.show<DictionaryWindow>(WindowKind(from));
    bool returned = false;
    bool waited = false;
    bool thisShown = true;
    if (shows >= 0) {
        QWidget* other = f.window(WindowKind(shows));
        duringModal(other, [&] {
            waited = !returned;
            thisShown = window->isVisible();
        });
    }
    QTest::keyClick(reading(window), Qt::Key(key), Qt::AltModifier);
    returned = true;
    QCOMPARE(window->isVisible(), stays);
    if (shows >= 0) {
        QVERIFY(waited); // the key returned once the other window was hidden
        QVERIFY(!thisShown);
    }
    QCOMPARE(reading(window)->text(), QString());
}

// A dictionary window shown from the board waits until it is hidden, yet the
// board's menu opens and its choices take effect meanwhile.
void DictionaryWindowsTest::boardMenuWorksWhileADictionaryIsShown() {
    Fixture f;
    Board board(f.session);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QVERIFY(f.session.options().learns());
    QWidget* window = f.window(WindowKind::VietHan);
    bool menuOpened = false;
    duringModal(window, [&] {
        QTimer::singleShot(0, &board, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menuOpened = menu != nullptr;
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Learn from my choices"))
                    action->trigger();
            }
            menu->close();
        });
        // Through the window system, as a user's click comes.
        QTest::mouseClick(board.windowHandle(), Qt::RightButton, {}, QPoint(20, 20));
        QTest::qWait(0);
    });
    f.session.windows().show(WindowKind::VietHan, WindowRegistry::Mode::Modal);
    QVERIFY(menuOpened);
    QVERIFY(!f.session.options().learns());
}

// Quick typing: a line written from the reading box reaches the document in
// the order it was typed; with the setting off the keys do what they did.
void DictionaryWindowsTest::quickTypingWritesALine() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    QLineEdit* box = reading(window);
    const QString first = QStringLiteral("insert[HanaMinA,after]:南");
    auto typed = [](const QString& text) { return QStringLiteral("insert[,after]:") + text; };

    type(box, QStringLiteral("nam"));
    QTest::keyClick(box, Qt::Key_Comma);  // 南 then the comma
    QTest::keyClick(box, Qt::Key_Space);  // the box is selected: to the document
    type(box, QStringLiteral("nam"));     // replaces the selection
    QTest::keyClick(box, Qt::Key_Return); // 南
    QTest::keyClick(box, Qt::Key_Period); // after a send: only the full stop
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier); // a new paragraph
    type(box, QStringLiteral("nam"));
    QTest::keyClick(box, Qt::Key_Space); // after letters: stays in the box
    QCOMPARE(box->text(), QStringLiteral("nam "));
    QTRY_COMPARE(f.bridge.calls(),
                 (QStringList{first, typed(","), typed(" "), first, typed("."), typed("\r")}));
    QCOMPARE(f.bridge.insertedText(), QStringLiteral("南, 南.\r"));

    // Off: Enter and punctuation stay in the window, as before.
    f.bridge.clearCalls();
    f.session.options().setQuickTyping(false);
    box->clear();
    type(box, QStringLiteral("nam"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Comma);
    QCOMPARE(box->text(), QStringLiteral("nam,"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_F1); // the first send since the setting went off
    QTRY_COMPARE(f.bridge.calls(), QStringList{first});
}

// Which page of how many: shown beside the paging buttons while the
// characters take more than one page.
void DictionaryWindowsTest::pageCountIsShown() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    auto* page = child<QLabel>(window, QStringLiteral("pageOfPages"));
    QVERIFY(page);
    type(reading(window), QStringLiteral("sáu")); // 60 characters
    QCOMPARE(page->text(), QStringLiteral("1 / 7"));
    QTest::mouseClick(next(window), Qt::LeftButton);
    QCOMPARE(page->text(), QStringLiteral("2 / 7"));
    QVERIFY(window->rect().contains(page->geometry()));
    reading(window)->clear();
    type(reading(window), QStringLiteral("nam"));
    QCOMPARE(page->text(), QString());
}

// With full-width marks on, quick typing sends ，。：；！？ for the marks after
// a character, after a send and after a whole line; other marks as typed.
void DictionaryWindowsTest::quickTypingFullWidthMarks() {
    Fixture f;
    QVERIFY(!f.session.options().fullWidthMarks()); // off unless turned on
    f.session.options().setFullWidthMarks(true);
    VietHanWindow* window = f.vietHan();
    QLineEdit* box = reading(window);
    type(box, QStringLiteral("nam"));
    QTest::keyClick(box, Qt::Key_Comma);                       // 南 then ，
    QTest::keyClick(box, Qt::Key_Question, Qt::ShiftModifier); // after a send: ？
    QTest::keyClick(box, Qt::Key_QuoteDbl, Qt::ShiftModifier); // no full-width form: as typed
    type(box, QStringLiteral("nam hàng"));                     // a line
    QTest::keyClick(box, Qt::Key_Period);                      // the line, then 。
    QTRY_COMPARE(f.bridge.insertedText(), QStringLiteral("南，？\"南行。"));

    f.session.options().setFullWidthMarks(false);
    type(box, QStringLiteral("nam"));
    QTest::keyClick(box, Qt::Key_Colon, Qt::ShiftModifier);
    QTRY_COMPARE(f.bridge.insertedText(), QStringLiteral("南，？\"南行。南:"));
}

// A selected meaning goes to the Han-to-Viet window, which looks it up; the
// selection stays on the clipboard.
void DictionaryWindowsTest::rightButtonHandsTheSelectionOver() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("nam"));
    QTest::mouseClick(slot(window, 0), Qt::LeftButton);
    QPlainTextEdit* box = meanings(window);
    QWidget* viewport = box->viewport();

    // Nothing selected, or another button: nothing happens.
    mouseOn(viewport, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    mouseOn(viewport, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QVERIFY(window->isVisible());
    QTextCursor cursor = box->textCursor();
    const int at = static_cast<int>(longMeaning().indexOf(QStringLiteral("行")));
    cursor.setPosition(at);
    cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    mouseOn(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    QVERIFY(window->isVisible());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    mouseOn(viewport, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("行")); // the press keeps it
    mouseOn(viewport, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("行"));
    QVERIFY(!window->isVisible());
    auto* hanViet = qobject_cast<HanVietWindow*>(f.window(WindowKind::HanViet));
    QVERIFY(hanViet->isVisible());
    QCOMPARE(hanViet->windowModality(), Qt::NonModal);
    QVERIFY(QTest::qWaitForWindowActive(hanViet));
    QCOMPARE(reading(hanViet)->text(), QStringLiteral("行"));
    QCOMPARE(captions(hanViet).mid(0, 3),
             (QStringList{QStringLiteral("hàng"), QStringLiteral("hành"), QStringLiteral("hạnh")}));
    QCOMPARE(QApplication::focusWidget(), reading(hanViet));
}

// Text5, the reading box nobody sees: it looks the visible reading up again
// and sends like the reading box, selecting itself afterwards.
void DictionaryWindowsTest::secondReadingBox() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    auto* text5 = child<QLineEdit>(window, QStringLiteral("Text5"));
    QVERIFY(!(text5->focusPolicy() & Qt::TabFocus));
    type(reading(window), QStringLiteral("sáu"));
    QTest::keyRelease(reading(window), Qt::Key_PageDown);
    QTest::mouseClick(slot(window, 1), Qt::LeftButton);
    f.counting.queries.clear();

    text5->setFocus();
    QTest::keyClicks(text5, QStringLiteral("x"));
    QCOMPARE(f.counting.queries, QStringList{QStringLiteral("han:sáu")});
    QCOMPARE(window->candidates().page(), 0);
    QCOMPARE(captions(window).first(), numbered(0));
    QCOMPARE(meanings(window)->toPlainText(), QStringLiteral("meaning 10")); // kept
    QCOMPARE(QApplication::focusWidget(), text5);

    f.bridge.clearCalls();
    QTest::keyClick(text5, Qt::Key_F2);
    QTRY_COMPARE(f.bridge.calls(),
                 QStringList{QStringLiteral("insert[HanaMinA,after]:") + numbered(1)});
    QCOMPARE(QApplication::focusWidget(), text5);
    QCOMPARE(text5->selectedText(), QStringLiteral("x"));

    QTest::keyClick(text5, Qt::Key_PageDown);
    QCOMPARE(window->candidates().page(), 1);
    QCOMPARE(QApplication::focusWidget(), slot(window, 0));
    text5->setFocus();
    QTest::keyClick(text5, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), slot(window, 0));

    // Alt+B from here: the radical window modal.
    QWidget* radicals = f.window(WindowKind::Radicals);
    Qt::WindowModality modality = Qt::NonModal;
    duringModal(radicals, [&] { modality = radicals->windowModality(); });
    text5->setFocus();
    QTest::keyClick(text5, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(modality, Qt::ApplicationModal);
    QVERIFY(!window->isVisible());
}

// Hidden and shown again, the window is as it was; after the close box its
// controls start from their design, the slots in the first font.
void DictionaryWindowsTest::survivesHidingAndTheCloseBox() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    type(reading(window), QStringLiteral("sáu"));
    QTest::keyRelease(reading(window), Qt::Key_PageDown);
    QTest::mouseClick(slot(window, 3), Qt::LeftButton);
    QTest::keyClick(slot(window, 3), Qt::Key_F, Qt::AltModifier);
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(!window->isVisible());

    QCOMPARE(f.vietHan(), window);
    QCOMPARE(reading(window)->text(), QStringLiteral("sáu"));
    QCOMPARE(captions(window).first(), numbered(0));
    QVERIFY(child<QPushButton>(window, QStringLiteral("Command2"))->isHidden());

    window->close();
    QCOMPARE(f.vietHan(), window);
    QCOMPARE(reading(window)->text(), QString());
    QCOMPARE(captions(window).join(QString()), QString());
    QVERIFY(!child<QPushButton>(window, QStringLiteral("Command2"))->isHidden());
    QCOMPARE(window->inputCopy(), QStringLiteral("sáu"));
    QCOMPARE(window->candidates().rowCount(), 60);
}

// A character with three readings: the first reading and its meanings show
// at once; a click shows another; F1 sends the reading.
void DictionaryWindowsTest::characterShowsItsReadings() {
    Fixture f;
    HanVietWindow* window = f.hanViet();
    f.counting.queries.clear();
    type(reading(window), QStringLiteral("行"));
    QCOMPARE(f.counting.queries, QStringList{QStringLiteral("readings:行")});
    QCOMPARE(captions(window).mid(0, 4),
             (QStringList{QStringLiteral("hàng"), QStringLiteral("hành"), QStringLiteral("hạnh"),
                          QString()}));
    QVERIFY(!next(window)->isEnabled());
    QCOMPARE(detail(window)->text(), QStringLiteral("hàng"));
    QCOMPARE(meanings(window)->toPlainText(), QStringLiteral("row, line; a shop"));
    QCOMPARE(meanings(window)->textCursor().position(), 0);
    QCOMPARE(f.session.handOver().pending(), QStringLiteral("行"));
    QCOMPARE(QApplication::focusWidget(), reading(window));

    f.session.handOver().remember(QString());
    QTest::mouseClick(slot(window, 2), Qt::LeftButton);
    QCOMPARE(detail(window)->text(), QStringLiteral("hạnh"));
    QCOMPARE(meanings(window)->toPlainText(), QStringLiteral("conduct"));
    QCOMPARE(f.session.handOver().pending(), QStringLiteral("行"));
    QCOMPARE(QApplication::focusWidget(), slot(window, 2));

    f.bridge.clearCalls();
    QTest::keyClick(slot(window, 2), Qt::Key_F1);
    QTRY_COMPARE(f.bridge.calls(), QStringList{QStringLiteral("insert[HanaMinA,after]:hàng")});
    QCOMPARE(reading(window)->selectedText(), QStringLiteral("行"));
}

// Another window hands a character over; an emptied hand-over
// leaves the window as it was.
void DictionaryWindowsTest::pendingCharacterIsLookedUpOnActivation() {
    Fixture f;
    f.session.handOver().remember(QStringLiteral("𠊛"));
    HanVietWindow* window = f.hanViet();
    QCOMPARE(reading(window)->text(), QStringLiteral("𠊛"));
    QCOMPARE(captions(window).first(), QStringLiteral("người"));
    QCOMPARE(detail(window)->text(), QStringLiteral("người"));
    QCOMPARE(meanings(window)->toPlainText(), QStringLiteral("person"));
    QCOMPARE(QApplication::focusWidget(), reading(window));

    window->hide();
    f.session.handOver().remember(QString());
    f.counting.queries.clear();
    QCOMPARE(f.hanViet(), window);
    QCOMPARE(f.counting.queries, QStringList());
    QCOMPARE(reading(window)->text(), QStringLiteral("𠊛"));
    QCOMPARE(captions(window).first(), QStringLiteral("người"));
}

// "Switch" to the Viet-to-Han window (modal) and "Switch" back: the last
// character is looked up again on the way back.
void DictionaryWindowsTest::switchAndBackLooksUpAgain() {
    Fixture f;
    HanVietWindow* window = f.hanViet();
    type(reading(window), QStringLiteral("行"));
    QTest::mouseClick(slot(window, 1), Qt::LeftButton);
    QCOMPARE(detail(window)->text(), QStringLiteral("hành"));
    f.counting.queries.clear();

    QWidget* vietHan = f.window(WindowKind::VietHan);
    bool returned = false;
    bool vietHanWaited = false;
    bool hanVietHidden = false;
    QStringList queriesOnReturn;
    QString detailOnReturn;
    duringModal(vietHan, [&] {
        vietHanWaited = !returned; // the click waits while the other window is shown
        hanVietHidden = !window->isVisible();
        duringModal(window, [&] {
            queriesOnReturn = f.counting.queries;
            detailOnReturn = detail(window)->text();
        });
        QTest::mouseClick(child<QPushButton>(vietHan, QStringLiteral("Command2")), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("Command2")), Qt::LeftButton);
    returned = true;
    QVERIFY(vietHanWaited);
    QVERIFY(hanVietHidden);
    QVERIFY(queriesOnReturn.contains(QStringLiteral("readings:行")));
    QCOMPARE(detailOnReturn, QStringLiteral("hàng")); // the first reading again
}

// In this window a selected meaning is looked up here, within the box's two
// characters, and left on the clipboard.
void DictionaryWindowsTest::rightButtonLooksTheSelectionUpHere() {
    Fixture f;
    HanVietWindow* window = f.hanViet();
    type(reading(window), QStringLiteral("行"));
    QPlainTextEdit* box = meanings(window);
    box->setPlainText(QStringLiteral("see 𠊛南行"));
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(4);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    mouseOn(box->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("𠊛南行"));
    QVERIFY(window->isVisible());
    QCOMPARE(reading(window)->text(), QStringLiteral("𠊛南"));
    QCOMPARE(f.session.handOver().pending(), QStringLiteral("𠊛南"));

    box->setPlainText(QStringLiteral("see 𠊛南行"));
    cursor = box->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    mouseOn(box->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QCOMPARE(reading(window)->text(), QStringLiteral("se"));
}

// Two characters at most; a Nôm character beyond the BMP counts as one.
void DictionaryWindowsTest::readingBoxTakesTwoCharacters() {
    Fixture f;
    HanVietWindow* window = f.hanViet();
    auto* box = reading(window);
    type(box, QStringLiteral("𠊛"));
    type(box, QStringLiteral("行"));
    QCOMPARE(box->text(), QStringLiteral("𠊛行"));
    f.counting.queries.clear();
    type(box, QStringLiteral("南"));
    QCOMPARE(box->text(), QStringLiteral("𠊛行"));
    QCOMPARE(f.counting.queries, QStringList());

    window->lookUpText(QStringLiteral("南𠊛𡨸"));
    QCOMPARE(box->text(), QStringLiteral("南𠊛"));
}

// A reading is a syllable, a word or a whole line: a long paste keeps its
// first 400 characters, and no look-up is asked for more.
void DictionaryWindowsTest::readingBoxTakesALine() {
    Fixture f;
    VietHanWindow* window = f.vietHan();
    auto* box = reading(window);
    QString text;
    while (text.size() < 20000)
        text += QStringLiteral("hoà bình ");
    QGuiApplication::clipboard()->setText(text);
    f.counting.queries.clear();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), text.left(400));
    QVERIFY(!f.counting.queries.isEmpty());
    for (const QString& query : std::as_const(f.counting.queries))
        QVERIFY2(query.size() <= QStringLiteral("han:").size() + 400, qPrintable(query));
}

// "Rad" leaves the radical window beside the others; "Strk" shows the
// stroke window modal.
void DictionaryWindowsTest::radicalAndStrokeButtons() {
    Fixture f;
    HanVietWindow* window = f.hanViet();
    QCOMPARE(child<QPushButton>(window, QStringLiteral("CommandButton2"))->text(),
             QStringLiteral("Rad"));
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("CommandButton2")), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QWidget* radicals = f.window(WindowKind::Radicals);
    QVERIFY(radicals->isVisible());
    QCOMPARE(radicals->windowModality(), Qt::NonModal);
    radicals->hide();

    f.hanViet();
    QWidget* strokes = f.window(WindowKind::Strokes);
    Qt::WindowModality modality = Qt::NonModal;
    duringModal(strokes, [&] { modality = strokes->windowModality(); });
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("CommandButton3")), Qt::LeftButton);
    QCOMPARE(modality, Qt::ApplicationModal);
    QVERIFY(!window->isVisible());
}

void DictionaryWindowsTest::nothingFoundIsSaid_data() {
    QTest::addColumn<bool>("vietHan");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said"); // empty: something was found
    QTest::newRow("Viet-to-Han, unknown syllable")
        << true << "xyz" << QStringLiteral("“xyz” is not in the dictionary.");
    QTest::newRow("Viet-to-Han, found") << true << "nam" << QString();
    QTest::newRow("Viet-to-Han, a line") << true << "nam xyz" << QString();
    QTest::newRow("Han-to-Viet, unknown character")
        << false << "龜" << QStringLiteral("“龜” is not in the dictionary.");
    QTest::newRow("Han-to-Viet, Hangul")
        << false << "한국" << QStringLiteral("“한국” is not in the dictionary.");
    QTest::newRow("Han-to-Viet, found") << false << "行" << QString();
}

// A text that finds nothing says so in one line where the meanings show,
// and the line goes with the next text that finds something.
void DictionaryWindowsTest::nothingFoundIsSaid() {
    QFETCH(bool, vietHan);
    QFETCH(QString, text);
    QFETCH(QString, said);
    Fixture f;
    QWidget* w = vietHan ? static_cast<QWidget*>(f.vietHan()) : f.hanViet();
    reading(w)->setText(text);
    if (said.isEmpty()) {
        QVERIFY(!meanings(w)->toPlainText().contains(QStringLiteral("is not in the dictionary")));
        return;
    }
    QCOMPARE(captions(w), QStringList(CandidateList::slotCount, QString()));
    QCOMPARE(meanings(w)->toPlainText(), said);
    reading(w)->setText(vietHan ? QStringLiteral("nam") : QStringLiteral("行"));
    QVERIFY(!meanings(w)->toPlainText().contains(QStringLiteral("is not in the dictionary")));
    reading(w)->clear();
    QCOMPARE(meanings(w)->toPlainText(), QString());
}

QTEST_MAIN(DictionaryWindowsTest)
#include "test_dictionarywindows.moc"
