// Finding a character in two steps in the radical window: the radical by its
// strokes, then the character by the strokes that remain.
#include "bridge/recordingbridge.h"
#include "secrets/builtinpassword.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/showwindow.h"
#include "tests/common/testdictionary.h"
#include "windows/radicalwindow.h"
#include "windows/strokeswindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds a one-character string from a single code point; QString::fromUcs4 turns code points
// above the Basic Multilingual Plane into a surrogate pair, so the result may hold two UTF-16
// units.
QString han(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
}

// Twelve radicals of 3 strokes; radical 口 has 11 characters with 4 more strokes.
TestDictionaryContent radicalContent() {
    TestDictionaryContent c;
    // Slot 0 gets 口 named r0, and slots 1 to 11 get the characters at the consecutive code points
    // after 0x2E00 named r1 to r11; twelve entries are more than one page holds, which is why
    // tiep1 is enabled after typing 3.
    for (int i = 0; i < 12; ++i)
        c.radicals.push_back({QStringLiteral("3"), i == 0 ? QStringLiteral("口") : han(0x2E00 + i),
                              QStringLiteral("r%1").arg(i)});
    // The only 4-stroke radical, so typing 4 in the strokes box lists 心 alone in slot 0 and leaves
    // the later slots empty.
    c.radicals.push_back({QStringLiteral("4"), QStringLiteral("心"), QStringLiteral("tâm")});
    // Eleven characters at code points 0x5400 to 0x540A; at nine per page the first page ends at
    // 0x5408 in slot 8 and the second page starts with 0x5409.
    for (int i = 0; i < 11; ++i)
        c.radicalCharacters.push_back({QStringLiteral("口"), QStringLiteral("4"), han(0x5400 + i),
                                       QStringLiteral("c%1").arg(i)});
    // The only 口 character with 2 remaining strokes, so a remaining count of 2 lists 叫 alone.
    c.radicalCharacters.push_back(
        {QStringLiteral("口"), QStringLiteral("2"), QStringLiteral("叫"), QStringLiteral("khiếu")});
    // Rows for the strokes window: typing 1 and then 0 reaches the count 10, whose single row is 𠊛
    // with the meaning người.
    c.strokes.push_back({QStringLiteral("10"), QStringLiteral("𠊛"), QStringLiteral("người"),
                         QStringLiteral("人")});
    c.strokes.push_back(
        {QStringLiteral("1"), QStringLiteral("一"), QStringLiteral("nhất"), QStringLiteral("一")});
    return c;
}

// Members are built in declaration order: dict must come before db so its path exists, and bridge
// before session so the session can be handed a pointer to it; destruction runs the other way,
// session first.
struct Fixture {
    Fixture()
        : db(dict.path(), TestDictionary::password()),
          session(db, std::unique_ptr<WordBridge>(&bridge)) {
        // Both callbacks are replaced with lambdas that do nothing, so any message or exit request
        // from the windows has no effect during a test.
        session.showMessage = [](const QString&, const QString&) {};
        session.exitProgram = [](int) {};
        // The order the dictionary lists them in, as the windows were first made.
        session.options().setCandidateOrder(lookup::CandidateOrder::ByCode);
        // The registry builds each window on demand from these factories; HanViet is a bare
        // QWidget because the tests only check that it becomes visible after a hand-over or a
        // switch.
        session.windows().setFactory(WindowKind::Radicals,
                                     [this] { return new RadicalWindow(session); });
        session.windows().setFactory(WindowKind::Strokes,
                                     [this] { return new StrokesWindow(session); });
        session.windows().setFactory(WindowKind::HanViet, [] { return new QWidget; });
    }
    QWidget* show(WindowKind kind) { return showActive(session, kind); }
    TestDictionary dict{radicalContent()};
    store::DictionaryDb db;
    // Allocated here and bound by reference so the test can still reach it after the session takes
    // ownership; the Fixture must never delete it.
    RecordingBridge& bridge = *new RecordingBridge; // the session's queue owns it
    Session session;
};

// Looks a child up by its object name; findChild returns nullptr when no child has that name.
template <typename T> T* child(QWidget* w, const QString& name) {
    return w->findChild<T*>(name);
}
// Result slot i is the button whose object name is CommandButton1 with the index in parentheses;
// its matching name label is Label7 with the same index.
QPushButton* slot(QWidget* w, int i) {
    return child<QPushButton>(w, QStringLiteral("CommandButton1(%1)").arg(i));
}

} // namespace

// Each test builds its own Fixture or Session, so no window state carries from one test to the
// next.
class RadicalWindowTest : public QObject {
    Q_OBJECT

private slots:
    void findsACharacterInTwoSteps();
    void newRadicalStrokesStartAgain();
    void boxesSelectAndPage();
    void switchButtonHandsNothingOver();
    void strokeWindowKeepsItsPageAfterAChoice();
    void radicalsShowTheirNames();
};

void RadicalWindowTest::findsACharacterInTwoSteps() {
    Fixture f;
    QWidget* w = f.show(WindowKind::Radicals);
    auto* strokes = child<QLineEdit>(w, QStringLiteral("TextBox1"));
    auto* remaining = child<QLineEdit>(w, QStringLiteral("TextBox2"));
    auto* radical = child<QLabel>(w, QStringLiteral("Label2"));

    QTest::keyClicks(strokes, QStringLiteral("3"));
    QCOMPARE(slot(w, 0)->text(), QStringLiteral("口"));
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label7(0)"))->text(), QStringLiteral("r0"));
    QVERIFY(child<QPushButton>(w, QStringLiteral("tiep1"))->isEnabled());

    // Clicking a radical fills Label2 and moves focus to the remaining-strokes box without
    // clearing the radical list.
    QTest::mouseClick(slot(w, 0), Qt::LeftButton);
    QCOMPARE(radical->text(), QStringLiteral("口"));
    QCOMPARE(QApplication::focusWidget(), remaining);
    QCOMPARE(slot(w, 1)->text(), han(0x2E01)); // the radicals stay until a count is typed

    QTest::keyClicks(remaining, QStringLiteral("4"));
    QCOMPARE(slot(w, 0)->text(), han(0x5400));
    QCOMPARE(slot(w, 8)->text(), han(0x5408));
    QVERIFY(child<QPushButton>(w, QStringLiteral("tiep1"))->isEnabled());
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label7(3)"))->text(), QStringLiteral("c3"));

    // Slot 2 is the third entry of the first page, so the character handed over is 0x5400 + 2; the
    // radical window hides and the HanViet window is shown.
    QTest::mouseClick(slot(w, 2), Qt::LeftButton);
    QCOMPARE(f.session.handOver().pending(), han(0x5402));
    QVERIFY(!w->isVisible());
    QVERIFY(f.session.windows().existing(WindowKind::HanViet)->isVisible());

    // Shown again: the same radical, count and list.
    f.show(WindowKind::Radicals);
    // w is still used after showing again, so the registry is expected to return the same widget
    // with its state intact.
    QCOMPARE(radical->text(), QStringLiteral("口"));
    QCOMPARE(remaining->text(), QStringLiteral("4"));
    QCOMPARE(slot(w, 0)->text(), han(0x5400));
}

void RadicalWindowTest::newRadicalStrokesStartAgain() {
    Fixture f;
    QWidget* w = f.show(WindowKind::Radicals);
    auto* strokes = child<QLineEdit>(w, QStringLiteral("TextBox1"));
    auto* remaining = child<QLineEdit>(w, QStringLiteral("TextBox2"));
    QTest::keyClicks(strokes, QStringLiteral("3"));
    QTest::mouseClick(slot(w, 0), Qt::LeftButton);
    QTest::keyClicks(remaining, QStringLiteral("2"));
    QCOMPARE(slot(w, 0)->text(), QStringLiteral("叫"));

    // Changing the stroke count resets the whole second step: the remaining box and the chosen
    // radical are cleared and the new count's radicals are listed.
    strokes->setText(QStringLiteral("4"));
    QCOMPARE(remaining->text(), QString());
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label2"))->text(), QString());
    QCOMPARE(slot(w, 0)->text(), QStringLiteral("心"));

    // No radical chosen: a remaining count lists nothing.
    QTest::keyClicks(remaining, QStringLiteral("4"));
    QCOMPARE(slot(w, 0)->text(), QString());

    // An empty slot in the radical step chooses an empty radical.
    remaining->clear();
    strokes->setText(QStringLiteral("4"));
    // With 4 strokes only slot 0 is filled, so slot 5 is empty; choosing it leaves Label2 empty
    // yet still moves focus to the remaining box.
    QTest::mouseClick(slot(w, 5), Qt::LeftButton);
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label2"))->text(), QString());
    QCOMPARE(QApplication::focusWidget(), remaining);
}

void RadicalWindowTest::boxesSelectAndPage() {
    Fixture f;
    QWidget* w = f.show(WindowKind::Radicals);
    auto* strokes = child<QLineEdit>(w, QStringLiteral("TextBox1"));
    auto* remaining = child<QLineEdit>(w, QStringLiteral("TextBox2"));
    QTest::keyClicks(strokes, QStringLiteral("3"));
    QTest::mouseClick(slot(w, 0), Qt::LeftButton);
    remaining->setText(QStringLiteral("4 "));
    QCOMPARE(slot(w, 0)->text(), QString()); // the remaining count is taken exactly as typed
    remaining->setText(QStringLiteral("4"));
    QCOMPARE(slot(w, 0)->text(), han(0x5400));

    strokes->setFocus();
    remaining->deselect();
    // The mouse click arrives while focus is elsewhere, and the box then selects its whole text.
    QTest::mouseClick(remaining, Qt::LeftButton);
    QCOMPARE(remaining->selectedText(), QStringLiteral("4"));

    // From page one (0x5400 to 0x5408) PageDown moves to the last page, which starts with 0x5409
    // and holds two characters; focus moves to slot 0 and tiep1 is disabled.
    QTest::keyClick(remaining, Qt::Key_PageDown);
    QCOMPARE(slot(w, 0)->text(), han(0x5409));
    QCOMPARE(QApplication::focusWidget(), slot(w, 0));
    QVERIFY(!child<QPushButton>(w, QStringLiteral("tiep1"))->isEnabled());
    QTest::keyClick(remaining, Qt::Key_PageDown); // no page after the last: nothing
    QCOMPARE(slot(w, 0)->text(), han(0x5409));
}

void RadicalWindowTest::switchButtonHandsNothingOver() {
    Fixture f;
    // A pending character is remembered first, so the check below shows that the switch button
    // clears it rather than passing it on.
    f.session.handOver().remember(QStringLiteral("字"));
    QWidget* w = f.show(WindowKind::Radicals);
    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("CommandButton2")), Qt::LeftButton);
    QCOMPARE(f.session.handOver().pending(), QString());
    QVERIFY(!w->isVisible());
    QVERIFY(f.session.windows().existing(WindowKind::HanViet)->isVisible());
}

void RadicalWindowTest::strokeWindowKeepsItsPageAfterAChoice() {
    Fixture f;
    QWidget* w = f.show(WindowKind::Strokes);
    auto* box = child<QLineEdit>(w, QStringLiteral("TextBox1"));
    // Two separate key clicks build the text 10; the row for 1 is listed in between.
    QTest::keyClicks(box, QStringLiteral("1"));
    QTest::keyClicks(box, QStringLiteral("0"));
    QCOMPARE(slot(w, 0)->text(), QStringLiteral("𠊛"));
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label7(0)"))->text(), QStringLiteral("người"));
    QTest::mouseClick(slot(w, 0), Qt::LeftButton);
    QCOMPARE(f.session.handOver().pending(), QStringLiteral("𠊛"));
    // Shown again after the choice, the box keeps 10 and the list keeps 𠊛 on its page.
    f.show(WindowKind::Strokes);
    QCOMPARE(box->text(), QStringLiteral("10"));
    QCOMPARE(slot(w, 0)->text(), QStringLiteral("𠊛"));
}

// Over the bundled dictionary: each radical has its Vietnamese name under it.
void RadicalWindowTest::radicalsShowTheirNames() {
    // The bundled dictionary is opened as a copy inside a temporary directory, which QTemporaryDir
    // removes when dir goes out of scope.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("zor.dat"));
    QVERIFY(QFile::copy(QStringLiteral(PELINART_BUNDLED_DICTIONARY), copy));
    store::DictionaryDb db(copy, secrets::BuiltinPassword::value());
    Session session(db, std::make_unique<RecordingBridge>());
    session.showMessage = [](const QString&, const QString&) {};
    session.exitProgram = [](int) {};
    // The factory captures session by reference, so it is only usable while session lives in this
    // function.
    session.windows().setFactory(WindowKind::Radicals,
                                 [&session] { return new RadicalWindow(session); });
    QWidget* w = showActive(session, WindowKind::Radicals);
    auto* strokes = child<QLineEdit>(w, QStringLiteral("TextBox1"));
    QTest::keyClicks(strokes, QStringLiteral("1"));
    QStringList shown;
    // Pairs each of the first six radical buttons with the name label under it.
    for (int i = 0; i < 6; ++i)
        shown << slot(w, i)->text() + QLatin1Char(' ') +
                     child<QLabel>(w, QStringLiteral("Label7(%1)").arg(i))->text();
    QCOMPARE(shown, (QStringList{QStringLiteral("一 nhất"), QStringLiteral("丨 cổn"),
                                 QStringLiteral("丶 chủ"), QStringLiteral("丿 phiệt"),
                                 QStringLiteral("乙 ất"), QStringLiteral("亅 quyết")}));
    // Selecting all first makes the typed 2 replace the 1 rather than extend it to 12.
    strokes->selectAll();
    QTest::keyClicks(strokes, QStringLiteral("2"));
    QCOMPARE(slot(w, 0)->text(), QStringLiteral("二"));
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label7(0)"))->text(), QStringLiteral("nhị"));
}

// QTEST_MAIN is used rather than the guiless form because the windows need a QApplication.
QTEST_MAIN(RadicalWindowTest)
#include "test_radicalwindow.moc"
