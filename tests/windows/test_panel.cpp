// The shell and the look-up panel in real windows (offscreen): window
// instances, modal nesting, the input box cycle, paging keys, dragging,
// Shift+Enter, the dictionary check on activation, and the main board.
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
#include "windows/strokeswindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// Twenty rows share stroke code "12": characters U+5000 to U+5013, with readings r0 to r19. One
// code therefore fills more than one page, and the tests expect page 1 to begin at U+5009 and page
// 2 to hold only rows 18 and 19.
TestDictionaryContent strokeContent() {
    TestDictionaryContent c;
    for (int i = 0; i < 20; ++i) {
        const char32_t cp = 0x5000 + static_cast<char32_t>(i);
        c.strokes.push_back({QStringLiteral("12"), QString::fromUcs4(&cp, 1),
                             QStringLiteral("r%1").arg(i), QStringLiteral("人")});
    }
    // The only row for code "1". Typing "1" shows it in slot 0, which everyChangeRunsALookUp and
    // choosingHandsTheCharacterOver rely on.
    c.strokes.push_back(
        {QStringLiteral("1"), QStringLiteral("一"), QStringLiteral("nhất"), QStringLiteral("一")});
    // A character beyond the Basic Multilingual Plane, two UTF-16 units in a QString, so slots and
    // labels are checked with one; everyChangeRunsALookUp reaches it by typing " 5".
    c.strokes.push_back({QStringLiteral("5"), QStringLiteral("𠀋"), QStringLiteral("U+2000B"),
                         QStringLiteral("一")});
    return c;
}

// A session over a real dictionary file, with messages and the exit noted.
struct Fixture {
    // An empty path opens the TestDictionary's own file; missingDictionaryEndsTheProgram passes a
    // path in an empty directory instead. Every look-up goes through counting, which wraps db, and
    // the session adopts the bridge through the unique_ptr.
    explicit Fixture(const QString& path = QString())
        : db(path.isEmpty() ? dict.path() : path, TestDictionary::password()), counting(db),
          session(counting, std::unique_ptr<WordBridge>(&bridge)) {
        // Messages and exits are recorded instead of shown or acted on, so a test runs to its end
        // and checks them afterwards.
        session.showMessage = [this](const QString& text, const QString&) { messages << text; };
        session.exitProgram = [this](int code) { exitCode = code; };
        // The order the dictionary lists them in, as the windows were first made.
        session.options().setCandidateOrder(lookup::CandidateOrder::ByCode);
        // Only the Strokes window is real. The HanViet factory makes a bare widget and counts its
        // runs in hanVietShown, which choosingHandsTheCharacterOver expects to stay at 1 across
        // two hand-overs.
        session.windows().setFactory(WindowKind::Strokes,
                                     [this] { return new StrokesWindow(session); });
        session.windows().setFactory(WindowKind::HanViet, [this] {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("revevov"));
            ++hanVietShown;
            return w;
        });
    }
    StrokesWindow* strokes() { return showActive<StrokesWindow>(session, WindowKind::Strokes); }

    // Members are built in declaration order: dict must come before db, whose path it supplies,
    // and bridge before session, which adopts it.
    TestDictionary dict{strokeContent()};
    store::DictionaryDb db;
    CountingStore counting;
    RecordingBridge& bridge = *new RecordingBridge; // the session's queue owns it
    Session session;
    QStringList messages;
    // Stays -1 until exitProgram is called.
    int exitCode = -1;
    int hanVietShown = 0;
};

// Looks a control up by object name. On a miss it logs the name and returns null, so the log says
// which control a failing test lacked.
template <typename T> T* child(QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning() << "no control" << name;
    return found;
}

// Slot captions in slot order. Empty slots give empty strings, so joining them tells whether any
// slot shows anything.
QStringList captions(QWidget* window) {
    QStringList out;
    for (int i = 0; i < CandidateList::slotCount; ++i)
        out << child<QPushButton>(window, QStringLiteral("CommandButton1(%1)").arg(i))->text();
    return out;
}

// Sends one mouse event straight to target, with the local point and its global counterpart.
// button is the button that changed and buttons those held, so a drag is built as press, move with
// the button held, release.
void mouseOn(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
             Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class PanelTest : public QObject {
    Q_OBJECT

private slots:
    void oneInstanceSurvivesHideAndCloseBox();
    void nestedModalShowingResumesInOrder();
    void switchingHandsTheWaitOver();
    void everyChangeRunsALookUp();
    void pagingKeysEndOnTheFirstSlot();
    void leftClickSelectsTheWholeInput();
    void digitsShowWhichSlotsAreFilled();
    void dragsWithTheLeftButtonOnly_data();
    void dragsWithTheLeftButtonOnly();
    void shiftEnterSendsTheInput_data();
    void shiftEnterSendsTheInput();
    void choosingHandsTheCharacterOver();
    void missingDictionaryEndsTheProgram();
    void boardFloatsAtItsPlaceAndEndsTheProgram();
};

// Hiding and showing again keeps the window and its controls. Closing keeps the same instance but
// rebuilds the controls from their design, while the window's own candidate state and input copy
// carry over.
void PanelTest::oneInstanceSurvivesHideAndCloseBox() {
    Fixture f;
    StrokesWindow* window = f.strokes();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* box = child<QLineEdit>(window, QStringLiteral("TextBox1"));
    QTest::keyClicks(box, QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_PageDown);
    QCOMPARE(window->candidates().page(), 1);

    window->hide();
    f.session.windows().show(WindowKind::Strokes, WindowRegistry::Mode::Modeless);
    QCOMPARE(f.session.windows().instance(WindowKind::Strokes), window);
    QCOMPARE(child<QLineEdit>(window, QStringLiteral("TextBox1"))->text(), QStringLiteral("12"));
    QCOMPARE(captions(window).first(), QString(QChar(0x5009)));

    // The close box: same instance, controls from their design, own state kept.
    const QPointer<QLineEdit> before = box;
    // Unlike hide, close throws the controls away, which the QPointer to the old box reveals.
    window->close();
    QVERIFY(!window->isVisible());
    f.session.windows().show(WindowKind::Strokes, WindowRegistry::Mode::Modeless);
    QCOMPARE(f.session.windows().instance(WindowKind::Strokes), window);
    auto* rebuilt = child<QLineEdit>(window, QStringLiteral("TextBox1"));
    QVERIFY(before.isNull()); // the old controls are gone
    QCOMPARE(rebuilt->text(), QString());
    QCOMPARE(captions(window).join(QString()), QString());
    QVERIFY(!child<QPushButton>(window, QStringLiteral("tiep1"))->isEnabled());
    // The candidate state outlives the rebuild: still page 1 of 20 rows and the last typed text,
    // although the new box is empty.
    QCOMPARE(window->candidates().page(), 1);
    QCOMPARE(window->candidates().rowCount(), 20);
    QCOMPARE(window->inputCopy(), QStringLiteral("12"));
}

// A modal show waits in a nested loop until its window hides. The outer wait runs the first timer,
// which shows HanViet modally as the inner wait. The timer queued inside hides VietHan first and
// only then queues hiding HanViet, yet the inner call must still return first.
void PanelTest::nestedModalShowingResumesInOrder() {
    WindowRegistry registry;
    registry.setFactory(WindowKind::VietHan, [] { return new QWidget; });
    registry.setFactory(WindowKind::HanViet, [] { return new QWidget; });
    QStringList order;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            // Hiding the outer window first still resumes the inner wait first.
            registry.instance(WindowKind::VietHan)->hide();
            QTimer::singleShot(0, [&] { registry.instance(WindowKind::HanViet)->hide(); });
        });
        registry.show(WindowKind::HanViet, WindowRegistry::Mode::Modal);
        order << QStringLiteral("inner returned");
    });
    registry.show(WindowKind::VietHan, WindowRegistry::Mode::Modal);
    order << QStringLiteral("outer returned");
    QCOMPARE(order,
             (QStringList{QStringLiteral("inner returned"), QStringLiteral("outer returned")}));
    QCOMPARE(registry.instance(WindowKind::VietHan)->windowModality(), Qt::ApplicationModal);
}

// Each switch hides the current window and shows the other modally, handing the wait over instead
// of nesting it. After 50 switches and a final hide, the single outer show returns with both
// windows hidden.
void PanelTest::switchingHandsTheWaitOver() {
    WindowRegistry registry;
    registry.setFactory(WindowKind::VietHan, [] { return new QWidget; });
    registry.setFactory(WindowKind::HanViet, [] { return new QWidget; });
    // Each window hides itself and shows the other, as "Switch" does, many times.
    int switches = 0;
    std::function<void(WindowKind, WindowKind)> switchTo = [&](WindowKind from, WindowKind to) {
        registry.instance(from)->hide();
        registry.show(to, WindowRegistry::Mode::Modal); // hands the wait over: returns at once
        ++switches;
        // to and from are copied into the timer's lambda because it fires after this call has
        // returned; everything else lives in the test's frame until the outer show returns.
        if (switches < 50)
            QTimer::singleShot(0, [&, to, from] { switchTo(to, from); });
        else
            QTimer::singleShot(0, [&, to] { registry.instance(to)->hide(); });
    };
    QTimer::singleShot(0, [&] { switchTo(WindowKind::VietHan, WindowKind::HanViet); });
    registry.show(WindowKind::VietHan, WindowRegistry::Mode::Modal);
    QCOMPARE(switches, 50);
    QVERIFY(!registry.instance(WindowKind::VietHan)->isVisible());
    QVERIFY(!registry.instance(WindowKind::HanViet)->isVisible());
}

// Each change of text runs one query, the empty text included. Typing "1" then "12" makes two
// queries, and two Backspaces bring the total to four. Twenty rows under "12" enable the next-page
// button, and Label7(2) shows the reading of slot 2.
void PanelTest::everyChangeRunsALookUp() {
    Fixture f;
    StrokesWindow* window = f.strokes();
    auto* box = child<QLineEdit>(window, QStringLiteral("TextBox1"));
    // Drops queries made while the window was shown, so only typed changes are counted.
    f.counting.queries.clear();

    QTest::keyClicks(box, QStringLiteral("12"));
    QCOMPARE(f.counting.queries,
             (QStringList{QStringLiteral("strokes:1"), QStringLiteral("strokes:12")}));
    QCOMPARE(captions(window).first(), QString(QChar(0x5000)));
    QVERIFY(child<QPushButton>(window, QStringLiteral("tiep1"))->isEnabled());
    QCOMPARE(child<QLabel>(window, QStringLiteral("Label7(2)"))->text(), QStringLiteral("r2"));

    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(captions(window).first(), QStringLiteral("一"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(captions(window).join(QString()), QString());
    QVERIFY(!child<QPushButton>(window, QStringLiteral("tiep1"))->isEnabled());
    QVERIFY(!child<QPushButton>(window, QStringLiteral("tiep2"))->isEnabled());
    QCOMPARE(f.counting.queries.size(), 4); // the empty text runs the cycle too

    // The leading space stays in the box and in inputCopy, yet the row for code "5" is found.
    QTest::keyClicks(box, QStringLiteral(" 5"));
    QCOMPARE(captions(window).first(), QStringLiteral("𠀋"));
    QCOMPARE(child<QLabel>(window, QStringLiteral("Label7(0)"))->text(), QStringLiteral("U+2000B"));
    QCOMPARE(window->inputCopy(), QStringLiteral(" 5"));
    QCOMPARE(QApplication::focusWidget(), box);

    // At most two characters.
    QTest::keyClicks(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral(" 5"));
}

// Paging acts on key release, so only releases are sent. Traced with 20 rows: PageDown goes to
// page 1 and moves focus to slot 0. The next gives page 2 and disables ">", a third stays on page
// 2, and two PageUps return to page 0 with "<" disabled.
void PanelTest::pagingKeysEndOnTheFirstSlot() {
    Fixture f;
    StrokesWindow* window = f.strokes();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* box = child<QLineEdit>(window, QStringLiteral("TextBox1"));
    QTest::keyClicks(box, QStringLiteral("12"));
    auto* first = child<QPushButton>(window, QStringLiteral("CommandButton1(0)"));

    QTest::keyRelease(box, Qt::Key_PageUp); // no previous page: nothing, focus stays
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyRelease(box, Qt::Key_PageDown);
    QCOMPARE(window->candidates().page(), 1);
    QCOMPARE(QApplication::focusWidget(), first);
    QCOMPARE(captions(window).mid(0, 3),
             (QStringList{QString(QChar(0x5009)), QString(QChar(0x500A)), QString(QChar(0x500B))}));
    QVERIFY(child<QPushButton>(window, QStringLiteral("tiep1"))->isEnabled());
    QTest::keyRelease(first, Qt::Key_PageDown); // rows 18 and 19, nothing after them
    QCOMPARE(window->candidates().page(), 2);
    QVERIFY(!child<QPushButton>(window, QStringLiteral("tiep1"))->isEnabled());
    QTest::keyRelease(first, Qt::Key_PageDown);
    QCOMPARE(window->candidates().page(), 2);
    QTest::keyRelease(first, Qt::Key_PageUp);
    QTest::keyRelease(first, Qt::Key_PageUp);
    QCOMPARE(window->candidates().page(), 0);
    QVERIFY(!child<QPushButton>(window, QStringLiteral("tiep2"))->isEnabled());
    QCOMPARE(QApplication::focusWidget(), first);

    // The ">" button: the page after a full page.
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("tiep1")), Qt::LeftButton);
    QCOMPARE(window->candidates().page(), 1);
    QCOMPARE(QApplication::focusWidget(), first);
}

// A right click leaves the selection alone. A left click selects all of "12", so the next key
// replaces it and the box holds "5".
void PanelTest::leftClickSelectsTheWholeInput() {
    Fixture f;
    StrokesWindow* window = f.strokes();
    auto* box = child<QLineEdit>(window, QStringLiteral("TextBox1"));
    QTest::keyClicks(box, QStringLiteral("12"));
    box->deselect();
    QTest::mouseClick(box, Qt::RightButton);
    QCOMPARE(box->selectedText(), QString());
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->selectedText(), QStringLiteral("12"));
    QTest::keyClicks(box, QStringLiteral("5"));
    QCOMPARE(box->text(), QStringLiteral("5"));
}

// Label1(i) is blue while slot i holds a candidate and black otherwise: "1" fills only slot 0, and
// emptying the box turns it black again.
void PanelTest::digitsShowWhichSlotsAreFilled() {
    Fixture f;
    StrokesWindow* window = f.strokes();
    auto* box = child<QLineEdit>(window, QStringLiteral("TextBox1"));
    auto colour = [&](int i) {
        return child<QLabel>(window, QStringLiteral("Label1(%1)").arg(i))
            ->palette()
            .color(QPalette::WindowText);
    };
    QTest::keyClicks(box, QStringLiteral("1"));
    QCOMPARE(colour(0), QColor(Qt::blue));
    QCOMPARE(colour(1), QColor(Qt::black));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(colour(0), QColor(Qt::black));
}

// "design" names the window's background widget. A left press there or on a digit label drags the
// window; the other buttons do not.
void PanelTest::dragsWithTheLeftButtonOnly_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("on");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left on the background") << Qt::LeftButton << "design" << true;
    QTest::newRow("left on a digit") << Qt::LeftButton << "Label1(3)" << true;
    QTest::newRow("right on the background") << Qt::RightButton << "design" << false;
    QTest::newRow("middle on the background") << Qt::MiddleButton << "design" << false;
}

// Press at (5, 5), move to (35, 17) and release. A drag moves the window by exactly (30, 12);
// anything else leaves it where it was.
void PanelTest::dragsWithTheLeftButtonOnly() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, on);
    QFETCH(bool, moves);
    Fixture f;
    StrokesWindow* window = f.strokes();
    QWidget* target = window->findChild<QWidget*>(on);
    QVERIFY(target);
    const QPoint start = window->pos();
    const QPoint at(5, 5);
    mouseOn(target, QEvent::MouseButtonPress, at, button, button);
    mouseOn(target, QEvent::MouseMove, at + QPoint(30, 12), Qt::NoButton, button);
    mouseOn(target, QEvent::MouseButtonRelease, at + QPoint(30, 12), button, Qt::NoButton);
    QCOMPARE(window->pos(), moves ? start + QPoint(30, 12) : start);
}

// Keys and modifiers are stored as ints for the data table. Shift with Return, or with keypad
// Enter, sends; no modifier, or Shift with Ctrl, does not.
void PanelTest::shiftEnterSendsTheInput_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sends");
    QTest::newRow("shift+enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("shift+keypad enter")
        << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier) << true;
    QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("ctrl+shift+enter")
        << int(Qt::Key_Return) << int(Qt::ShiftModifier | Qt::ControlModifier) << false;
}

// The same key goes to the box and then to slot 4. Each sending press inserts the typed "12", not
// the slot's character, so two identical calls are expected.
void PanelTest::shiftEnterSendsTheInput() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, sends);
    Fixture f;
    StrokesWindow* window = f.strokes();
    auto* box = child<QLineEdit>(window, QStringLiteral("TextBox1"));
    QTest::keyClicks(box, QStringLiteral("12"));
    // From the input box and from a slot alike.
    QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(child<QPushButton>(window, QStringLiteral("CommandButton1(4)")), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    const QStringList expected = sends ? QStringList{QStringLiteral("insert[,selected]:12"),
                                                     QStringLiteral("insert[,selected]:12")}
                                       : QStringList();
    // Right after the keys, both sends are still queued in the session's bridge queue;
    // QTRY_COMPARE then waits until the recording bridge has received them.
    QCOMPARE(f.session.bridge().pendingCount(), expected.size());
    QTRY_COMPARE(f.bridge.calls(), expected);
}

// Clicking slot 0 (一 for code "1") hands the character over, hides the Strokes window and shows
// HanViet. The "l" button hides the window without touching what is pending, and an empty slot
// hands over the empty text.
void PanelTest::choosingHandsTheCharacterOver() {
    Fixture f;
    StrokesWindow* window = f.strokes();
    QTest::keyClicks(child<QLineEdit>(window, QStringLiteral("TextBox1")), QStringLiteral("1"));
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("CommandButton1(0)")),
                      Qt::LeftButton);
    QCOMPARE(f.session.handOver().pending(), QStringLiteral("一"));
    QVERIFY(!window->isVisible());
    QVERIFY(f.session.windows().existing(WindowKind::HanViet)->isVisible());

    // The "l" button leaves the character as it was.
    f.session.windows().show(WindowKind::Strokes, WindowRegistry::Mode::Modeless);
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("CommandButton2")), Qt::LeftButton);
    QCOMPARE(f.session.handOver().pending(), QStringLiteral("一"));
    QVERIFY(!window->isVisible());

    // An empty slot hands over the empty text.
    f.session.windows().show(WindowKind::Strokes, WindowRegistry::Mode::Modeless);
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("CommandButton1(5)")),
                      Qt::LeftButton);
    QCOMPARE(f.session.handOver().pending(), QString());
    QCOMPARE(f.hanVietShown, 1);
}

// The fixture points at a file that does not exist. Activating the window checks the dictionary,
// reports the two messages in this order and exits with 1, and the check leaves no file behind.
void PanelTest::missingDictionaryEndsTheProgram() {
    QTemporaryDir dir;
    Fixture f(dir.filePath(QStringLiteral("zor.dat")));
    StrokesWindow* window = f.strokes();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_COMPARE(f.exitCode, 1);
    QCOMPARE(f.messages,
             (QStringList{QStringLiteral("unexpected error"), QStringLiteral("Cannot continue")}));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("zor.dat"))));
}

// The board must sit exactly where WindowPlaces::firstPlace puts a 173 by 101 window at the top
// right of the available screen. It must also stay on top, lack a minimize button, never open the
// dictionary, and exit with 0 when closed.
void PanelTest::boardFloatsAtItsPlaceAndEndsTheProgram() {
    Fixture f;
    Board board(f.session);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // In the top right corner, wide enough for its title (173 pixels).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(board.geometry(),
             QRect(WindowPlaces::firstPlace(WindowPlaces::FirstPlace::TopRight, QSize(173, 101),
                                            screen, QPoint(636, 23)),
                   QSize(173, 101)));
    QVERIFY(board.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(board.windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(f.counting.opens, 0); // the board never opens the dictionary
    board.close();
    QCOMPARE(f.exitCode, 0);
}

QTEST_MAIN(PanelTest)
#include "test_panel.moc"
