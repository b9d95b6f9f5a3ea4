// The look-up windows' behaviour without a display: keys and events go into
// the controllers; what reaches the document, which window is asked for, and
// what the view is told come out.
#include "../common/countingstore.h"
#include "../common/testdictionary.h"
#include "bridge/bridgequeue.h"
#include "bridge/recordingbridge.h"
#include "shell/dictionarycontroller.h"
#include "shell/documentsender.h"
#include "shell/handover.h"
#include "shell/options.h"
#include "shell/ranking.h"
#include "shell/stripcontroller.h"
#include "store/dictionarydb.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

class FakeNavigator : public Navigator {
public:
    QStringList shown;
    void show(WindowKind kind, Mode mode) override {
        shown << QStringLiteral("%1:%2")
                     .arg(static_cast<int>(kind))
                     .arg(mode == Mode::Modal ? QStringLiteral("modal")
                                              : QStringLiteral("modeless"));
    }
    // Builds the exact string show() would record by running it on a throwaway navigator, so the
    // expected values in the data rows cannot drift from the recording format. For example,
    // HanViet with Modal becomes "<kind as int>:modal".
    static QString entry(WindowKind kind, Mode mode) {
        FakeNavigator n;
        n.show(kind, mode);
        return n.shown.first();
    }
};

// Records what the controller asks of its window; the reading box is a string.
class FakeView : public DictionaryView, public StripView, public RadicalController::Steps {
public:
    // Requests are logged in the order they arrive. Tests compare the whole list, so one extra
    // request fails a row, not just a missing one.
    QStringList calls;
    QString reading;
    QString remaining;
    QString clipboard;
    bool switchIsHidden = false;
    // Fixture::wire points this at the controller's readingChanged. It stands in for the box's
    // textChanged signal.
    std::function<void(const QString&)> readingSet; // the box's textChanged

    bool selected = false; // the whole reading is selected

    // readingCursor turns -1 into reading.size(). For "nam nữ" that is 6, the end of "nữ".
    int cursor = -1; // where the text cursor stands; -1: at the end
    LineShown line;  // what the view was last told of a line
    QString readingText() const override { return reading; }
    int readingCursor() const override { return cursor < 0 ? int(reading.size()) : cursor; }
    // The selection is cleared on every call, even when the text is unchanged. The controller
    // hears of the text only when it differs, as with a real line edit, so setting "nam" twice
    // gives one look-up. A test that needs a repeat look-up must first set other text.
    void setReadingText(const QString& text) override {
        calls << QStringLiteral("setReading:") + text;
        selected = false;
        if (text == reading)
            return;
        reading = text;
        if (readingSet)
            readingSet(text);
    }
    void focusReading() override { calls << QStringLiteral("focusReading"); }
    void selectReading() override {
        calls << QStringLiteral("selectReading");
        selected = true;
    }
    // An empty reading never counts as selected. This is why the quickTyping rows with an empty
    // box expect "" afterwards rather than "[]".
    bool readingSelected() const override { return selected && !reading.isEmpty(); }
    void focusSecondBox() override { calls << QStringLiteral("focusSecond"); }
    void selectSecondBox() override { calls << QStringLiteral("selectSecond"); }
    void focusFirstSlot() override { calls << QStringLiteral("focusFirstSlot"); }
    void focusSlot(int slot) override { calls << QStringLiteral("focusSlot:%1").arg(slot); }
    void showDetail(const QString& text, const QString& meanings) override {
        calls << QStringLiteral("detail:") + text + QLatin1Char('/') + meanings;
    }
    void clearDetail() override {}
    // Only the last LineShown is kept. The line tests read focusStart, focusLength, converted and
    // character from the latest update only.
    void showLine(const LineShown& shown) override { line = shown; }
    void setSlotFamily(const QString& family) override {
        calls << QStringLiteral("slotFamily:") + family;
    }
    // The switch state is plain data here. The font test reads switchIsHidden directly to see what
    // Alt+F asked for.
    bool switchHidden() const override { return switchIsHidden; }
    void setSwitchHidden(bool hidden) override { switchIsHidden = hidden; }
    void copyToClipboard(const QString& text) override { clipboard = text; }
    void hideWindow() override { calls << QStringLiteral("hide"); }
    void focusCountBox(int box) override { calls << QStringLiteral("focusCount:%1").arg(box); }
    // The radical controller clears the remaining-count box through these two members.
    // stripsHandTheirChoiceOver sets remaining to "0" and checks that it is emptied when a new
    // radical count arrives.
    void clearRemaining() override { remaining.clear(); }
    QString remainingText() const override { return remaining; }
    void showRadical(const QString& radical) override {
        calls << QStringLiteral("radical:") + radical;
    }
};

// Twelve numbered "nam" entries are why the keys test expects rowCount 12. Under ByCode order the
// tests expect slot 1 to be U+4E00 and slot 4 to be U+4E03. The extra rows serve other tests:
// hoà/和 for the spelling test, người listed for both 𠊛 and 人, and nhân/人. The one stroke row and
// the one radical row, both for 人 with count 2, feed stripsHandTheirChoiceOver.
TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = TestDictionary::numberedEntries(QStringLiteral("nam"), 12);
    c.entries.push_back({QStringLiteral("hoà"), QStringLiteral("和"), QStringLiteral("harmony")});
    c.entries.push_back({QStringLiteral("người"), QStringLiteral("𠊛"), QString()});
    c.entries.push_back({QStringLiteral("nhân"), QStringLiteral("人"), QStringLiteral("person")});
    c.entries.push_back({QStringLiteral("người"), QStringLiteral("人"), QString()});
    c.strokes = {
        {QStringLiteral("2"), QStringLiteral("人"), QStringLiteral("nhân"), QStringLiteral("人")}};
    c.radicals = {{QStringLiteral("2"), QStringLiteral("人"), QStringLiteral("nhân")}};
    c.radicalCharacters = {
        {QStringLiteral("人"), QStringLiteral("0"), QStringLiteral("人"), QStringLiteral("nhân")}};
    return c;
}

using Control = DictionaryController::Control;
using Key = DictionaryController::Key;

// Lines where the characters around a syllable decide: "nam" is 南 alone
// (the heavier) and 男 before "nữ" in the counted lines.
TestDictionaryContent lineContent() {
    // The weights make 南 (100) beat 男 (60) for "nam" on its own, and 方 (100) beat 芳 (10).
    // countedLines holds 男女 three times, so the context model turns "nam" into 男 before "nữ".
    TestDictionaryContent c;
    const auto entry = [](const char* viet, const char* han) {
        return store::DictEntry{QString::fromUtf8(viet), QString::fromUtf8(han), QString()};
    };
    c.entries = {entry("phương", "方"), entry("phương", "芳"), entry("nam", "南"),
                 entry("nam", "男"),    entry("nữ", "女"),     entry("người", "𠊛")};
    c.weights = {{QStringLiteral("nam"), QStringLiteral("南"), 100},
                 {QStringLiteral("nam"), QStringLiteral("男"), 60},
                 {QStringLiteral("phương"), QStringLiteral("方"), 100},
                 {QStringLiteral("phương"), QStringLiteral("芳"), 10},
                 {QStringLiteral("nữ"), QStringLiteral("女"), 100},
                 {QStringLiteral("người"), QStringLiteral("𠊛"), 100}};
    return c;
}
// Each line is a reading, a tab, then the characters written for it. forLines writes these four
// lines to lines.tsv in the dictionary's folder and hands that file to the ranking as its context.
const QByteArray countedLines = "nam nữ\t男女\nnam nữ\t男女\nnam nữ\t男女\nphương nam\t方南\n";

// Members are built in declaration order, and later ones take earlier ones. db needs
// dictionary.path(), store wraps db, handOver takes navigator, queue takes bridge, sender takes
// queue and options, ranking takes store and options, and services bundles them all. Moving a
// field above what it uses would pass an object that is not yet built.
struct Fixture {
    explicit Fixture(const TestDictionaryContent& c = content()) : dictionary(c) { init(); }
    TestDictionary dictionary;
    store::DictionaryDb db{dictionary.path(), TestDictionary::password()};
    CountingStore store{db};
    FakeNavigator navigator;
    HandOver handOver{navigator};
    Options options;
    // The RecordingBridge is created with new and owned by the queue through the unique_ptr below.
    // The reference remains so tests can read calls(). It must be declared before queue, which
    // adopts it during its own construction.
    RecordingBridge& bridge = *new RecordingBridge; // the queue owns it
    BridgeQueue queue{std::unique_ptr<WordBridge>(&bridge)};
    DocumentSender sender{queue, options};
    FakeView view;
    Ranking ranking{store, options};
    LookupServices services{store, navigator, handOver, options, sender, ranking};
    bool opened = false;

    // ByCode order and the two font names fix what the expected strings contain. That is why sent
    // text reads "insert[HanaMinA,after]:…" and why Alt+F switches to "BabelStone Han". forLines
    // later overrides the order to Ranked.
    void init() {
        // The windows open the dictionary when they become active.
        opened = db.openDictionary().ok;
        // The order the dictionary lists them in, as the windows were first made.
        options.setCandidateOrder(lookup::CandidateOrder::ByCode);
        options.setCjkvFont1(QStringLiteral("HanaMinA"));
        options.setCjkvFont2(QStringLiteral("BabelStone Han"));
        ranking.setLookUpListener(store.lookUps());
    }
    // The lambda captures the controller by reference, so the hook is good only while that
    // controller lives. Each test wires right after constructing its controller on the stack.
    template <typename C> void wire(C& controller) {
        view.readingSet = [&controller](const QString& text) { controller.readingChanged(text); };
    }
    // Most likely first, with a model of which character follows which.
    bool forLines() {
        // Returns false if lines.tsv cannot be fully written, or if the ranking builds no context
        // model from it. Tests that use it wrap the call in QVERIFY so they stop there.
        options.setCandidateOrder(lookup::CandidateOrder::Ranked);
        QFile lines(dictionary.dir() + QStringLiteral("/lines.tsv"));
        if (!lines.open(QIODevice::WriteOnly) || lines.write(countedLines) != countedLines.size())
            return false;
        lines.close();
        ranking.setContextFiles({lines.fileName()});
        return ranking.context() != nullptr;
    }
    // Gives the primary text of every row in list order, so a whole candidate list can be compared
    // with one QStringList.
    QStringList captions(const CandidateList& list) const {
        QStringList out;
        for (int i = 0; i < list.rowCount(); ++i)
            out << list.row(i).primary;
        return out;
    }
};

} // namespace

class ControllersTest : public QObject {
    Q_OBJECT

private slots:
    void keysOfTheVietHanWindow_data();
    void keysOfTheVietHanWindow();
    void quickTyping_data();
    void quickTyping();
    void altKeysDifferBetweenTheWindows_data();
    void altKeysDifferBetweenTheWindows();
    void eachKeystrokeIsOneLookUpAndOneRefresh();
    void aLineConvertsAsItIsTyped_data();
    void aLineConvertsAsItIsTyped();
    void aSlotFixesTheSyllableInFocus();
    void enterSendsTheLineInOnePiece_data();
    void enterSendsTheLineInOnePiece();
    void aLineSentIsLearnedInPairs();
    void lettersThatFindNothingAreSentApart();
    void aFailedQueryListsNothing();
    void spellingsStopAtTheFirstThatFindsRows_data();
    void spellingsStopAtTheFirstThatFindsRows();
    void slotFontSwitchesAndComesBack();
    void meaningsGoToTheHanVietWindow();
    void hanVietLooksUpWhatWasHandedOver();
    void stripsHandTheirChoiceOver();
};

// One row per key: where it was pressed, what went to the document, and what
// the view was asked to do. The reading box holds "nam" (12 characters).
void ControllersTest::keysOfTheVietHanWindow_data() {
    // Each row pairs a control, a key and modifiers with whether the event is a release or a press
    // and whether it auto-repeats. It then gives the expected return value, the bridge calls and
    // the view calls.
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("release");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("document");
    QTest::addColumn<QStringList>("view");

    const QStringList none;
    // The fourth candidate of "nam", sent in the first CJKV font and inserted after the cursor.
    // Every row that sends anything sends exactly this.
    const QStringList sendFourth{QStringLiteral("insert[HanaMinA,after]:") + QChar(0x4E03)};
    const int box = int(Control::ReadingBox), slot = int(Control::Slot),
              meanings = int(Control::MeaningsBox), second = int(Control::SecondBox);
    // F4 acts on release. A press of F4, or a release marked auto-repeat, is not taken and sends
    // nothing.
    QTest::newRow("F4 on the reading box")
        << box << int(Qt::Key_F4) << 0 << true << false << true << sendFourth
        << QStringList{QStringLiteral("selectReading")};
    QTest::newRow("F4 pressed, not yet released")
        << box << int(Qt::Key_F4) << 0 << false << false << false << none << none;
    QTest::newRow("F4 repeating") << box << int(Qt::Key_F4) << 0 << true << true << false << none
                                  << none;
    QTest::newRow("F4 on the meanings")
        << meanings << int(Qt::Key_F4) << 0 << true << false << true << sendFourth
        << QStringList{QStringLiteral("selectReading")};
    // From the second box, the send selects that box instead of the reading.
    QTest::newRow("F4 on the second box")
        << second << int(Qt::Key_F4) << 0 << true << false << true << sendFourth
        << QStringList{QStringLiteral("selectSecond")};
    QTest::newRow("digit 4 on a slot")
        << slot << int(Qt::Key_4) << 0 << true << false << true << sendFourth
        << QStringList{QStringLiteral("selectReading")};
    // A keypad 4 does not count as a slot digit, while the main-row 4 on a slot sends slot 4.
    QTest::newRow("keypad 4 on a slot") << slot << int(Qt::Key_4) << int(Qt::KeypadModifier) << true
                                        << false << false << none << none;
    // A digit in the reading box is not taken, so the box keeps it as typed text.
    QTest::newRow("digit 4 on the reading box")
        << box << int(Qt::Key_4) << 0 << true << false << false << none << none;
    // A letter on a slot is taken on press. It sends nothing and moves the user back to the
    // reading, selected.
    QTest::newRow("a letter on a slot") << slot << int(Qt::Key_N) << 0 << false << false << true
                                        << none << QStringList{QStringLiteral("selectReading")};
    QTest::newRow("PgDn on the meanings")
        << meanings << int(Qt::Key_PageDown) << 0 << true << false << true << none
        << QStringList{QStringLiteral("focusFirstSlot")};
    // In the reading box PgDn is not taken and is left to the box itself. On the meanings box it
    // moves focus to the first slot.
    QTest::newRow("PgDn on the reading box pages by itself")
        << box << int(Qt::Key_PageDown) << 0 << true << false << false << none << none;
    QTest::newRow("Enter on the second box")
        << second << int(Qt::Key_Return) << 0 << false << false << true << none
        << QStringList{QStringLiteral("focusFirstSlot")};
}

// The reading is set to "nam" and the 12 rows are checked before the key, then view.calls is
// cleared. Only what the key itself causes is compared.
void ControllersTest::keysOfTheVietHanWindow() {
    QFETCH(int, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, release);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, taken);
    QFETCH(QStringList, document);
    QFETCH(QStringList, view);

    Fixture f;
    QVERIFY(f.opened);
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.setReadingText(QStringLiteral("nam"));
    QCOMPARE(controller.candidates().rowCount(), 12);
    f.view.calls.clear();

    const Key k{key, Qt::KeyboardModifiers(modifiers), autoRepeat, {}};
    const auto c = static_cast<Control>(control);
    // release picks between keyReleased and keyPressed. The returned bool says whether the
    // controller took the key.
    QCOMPARE(release ? controller.keyReleased(c, k) : controller.keyPressed(c, k), taken);
    // pendingCount is read straight after the key, while QTRY waits for the bridge. The document
    // is reached through the queue afterwards, not during the key call.
    QCOMPARE(f.queue.pendingCount(), document.size());
    QTRY_COMPARE(f.bridge.calls(), document);
    QCOMPARE(f.view.calls, view);
    // No row of this table asks for another window.
    QVERIFY(f.navigator.shown.isEmpty());
}

// Quick typing in the reading box. The box is empty, holds "nam" as typed,
// or "nam" wholly selected (as right after a send); "nam" lists 一 first.
void ControllersTest::quickTyping_data() {
    // The box column uses a notation: "" is empty, "nam" is typed, and "[nam]" means the whole
    // reading is selected, as it is after a send. boxAfter uses the same notation.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("box"); // "", "nam" typed, "[nam]" selected
    QTest::addColumn<bool>("quick");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("document");
    QTest::addColumn<QString>("boxAfter");

    // Slot 1 goes in the CJKV font. Punctuation goes with an empty font name, so the expected
    // strings tell the two kinds of send apart.
    const QString first = QStringLiteral("insert[HanaMinA,after]:一");
    auto typed = [](const QString& text) { return QStringLiteral("insert[,after]:") + text; };
    const QString typing = QStringLiteral("nam"), selected = QStringLiteral("[nam]");
    const int enter = int(Qt::Key_Return), space = int(Qt::Key_Space);
    const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier);
    const QStringList none;

    // After letters, Enter sends slot 1 and leaves the reading selected, so the next letter typed
    // replaces it.
    QTest::newRow("Enter after letters sends slot 1")
        << enter << "\r" << 0 << typing << true << true << QStringList{first} << selected;
    QTest::newRow("Enter on the keypad too")
        << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << typing << true << true
        << QStringList{first} << selected;
    QTest::newRow("Enter after a send sends slot 1 again")
        << enter << "\r" << 0 << selected << true << true << QStringList{first} << selected;
    // With nothing typed, Enter has nothing to send and is not taken.
    QTest::newRow("Enter on an empty box")
        << enter << "\r" << 0 << "" << true << false << none << "";
    QTest::newRow("Space on an empty box")
        << space << " " << 0 << "" << true << true << QStringList{typed(" ")} << "";
    QTest::newRow("Space after a send")
        << space << " " << 0 << selected << true << true << QStringList{typed(" ")} << selected;
    // Space after letters is not taken. The box keeps it, so a reading may hold several syllables.
    QTest::newRow("Space after letters stays in the box")
        << space << " " << 0 << typing << true << false << none << typing;
    QTest::newRow("full stop after a send") << int(Qt::Key_Period) << "." << 0 << selected << true
                                            << true << QStringList{typed(".")} << selected;
    // A mark after letters gives two calls in order: slot 1, then the mark. The reading is left
    // selected.
    QTest::newRow("comma after letters: slot 1, then the comma")
        << int(Qt::Key_Comma) << "," << 0 << typing << true << true
        << QStringList{first, typed(",")} << selected;
    QTest::newRow("question mark after letters")
        << int(Qt::Key_Question) << "?" << shift << typing << true << true
        << QStringList{first, typed("?")} << selected;
    QTest::newRow("semicolon on an empty box") << int(Qt::Key_Semicolon) << ";" << 0 << "" << true
                                               << true << QStringList{typed(";")} << "";
    QTest::newRow("colon") << int(Qt::Key_Colon) << ":" << shift << "" << true << true
                           << QStringList{typed(":")} << "";
    QTest::newRow("exclamation mark") << int(Qt::Key_Exclam) << "!" << shift << typing << true
                                      << true << QStringList{first, typed("!")} << selected;
    QTest::newRow("double quote") << int(Qt::Key_QuoteDbl) << "\"" << shift << "" << true << true
                                  << QStringList{typed("\"")} << "";
    QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << "'" << 0 << selected << true << true
                                << QStringList{typed("'")} << selected;
    QTest::newRow("opening curly quote")
        << int(Qt::Key_unknown) << "“" << 0 << "" << true << true << QStringList{typed("“")} << "";
    QTest::newRow("closing curly quote after letters")
        << int(Qt::Key_unknown) << "”" << 0 << typing << true << true
        << QStringList{first, typed("”")} << selected;
    QTest::newRow("single curly quotes")
        << int(Qt::Key_unknown) << "‘" << 0 << "" << true << true << QStringList{typed("‘")} << "";
    // Ctrl+Enter sends "\r" as text, a new paragraph. Shift+Enter below is not taken at all.
    QTest::newRow("Ctrl+Enter on an empty box: a new paragraph")
        << enter << "\r" << ctrl << "" << true << true << QStringList{typed("\r")} << "";
    QTest::newRow("Ctrl+Enter after a send") << enter << "\r" << ctrl << selected << true << true
                                             << QStringList{typed("\r")} << selected;
    QTest::newRow("Ctrl+Enter after letters: slot 1, then the paragraph")
        << enter << "\r" << ctrl << typing << true << true << QStringList{first, typed("\r")}
        << selected;
    QTest::newRow("Shift+Enter is left to the window")
        << enter << "\r" << shift << typing << true << false << none << typing;
    // A letter or digit is not taken. The fake does not type it, so the box stays as it was.
    QTest::newRow("a letter goes into the box")
        << int(Qt::Key_A) << "a" << 0 << selected << true << false << none << selected;
    QTest::newRow("a digit goes into the box")
        << int(Qt::Key_1) << "1" << 0 << "" << true << false << none << "";
    QTest::newRow("Ctrl+comma is no mark")
        << int(Qt::Key_Comma) << "," << ctrl << typing << true << false << none << typing;

    // Off: the keys as they were.
    QTest::newRow("off: Enter") << enter << "\r" << 0 << typing << false << false << none << typing;
    // With quick typing off, none of these keys is taken, whatever the box holds.
    QTest::newRow("off: Space") << space << " " << 0 << "" << false << false << none << "";
    QTest::newRow("off: comma after letters")
        << int(Qt::Key_Comma) << "," << 0 << typing << false << false << none << typing;
    QTest::newRow("off: full stop after a send")
        << int(Qt::Key_Period) << "." << 0 << selected << false << false << none << selected;
    QTest::newRow("off: Ctrl+Enter") << enter << "\r" << ctrl << "" << false << false << none << "";
}

// The default is checked before the row's setting is applied. A change of default would fail every
// row here.
void ControllersTest::quickTyping() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, box);
    QFETCH(bool, quick);
    QFETCH(bool, taken);
    QFETCH(QStringList, document);
    QFETCH(QString, boxAfter);

    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.options.quickTyping()); // on unless turned off
    f.options.setQuickTyping(quick);
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    // "[nam]" becomes "nam" through mid(1, size - 2). It is set first and selected second, because
    // setReadingText clears the selection.
    const bool wasSelected = box.startsWith(QLatin1Char('['));
    f.view.setReadingText(wasSelected ? box.mid(1, box.size() - 2) : box);
    if (wasSelected)
        f.view.selectReading();
    const Key k{key, Qt::KeyboardModifiers(modifiers), false, text};
    QCOMPARE(controller.keyPressed(Control::ReadingBox, k), taken);
    QCOMPARE(f.queue.pendingCount(), document.size());
    QTRY_COMPARE(f.bridge.calls(), document);
    // The box is written back in the same notation so it can be compared with boxAfter.
    const QString after = f.view.readingSelected()
                              ? QLatin1Char('[') + f.view.reading + QLatin1Char(']')
                              : f.view.reading;
    QCOMPARE(after, boxAfter);
    QVERIFY(f.navigator.shown.isEmpty());
}

// shown is built with FakeNavigator::entry, so it matches the recorder exactly. hidden says
// whether the controller asked its window to hide.
void ControllersTest::altKeysDifferBetweenTheWindows_data() {
    QTest::addColumn<bool>("hanViet");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown"); // empty: no window asked for
    QTest::addColumn<bool>("hidden");

    using M = Navigator::Mode;
    const int box = int(Control::ReadingBox), slot = int(Control::Slot),
              second = int(Control::SecondBox);
    // Each window's Alt letter for the other window opens it modally and hides this one. The same
    // letter in its own window does nothing.
    QTest::newRow("Alt+H in Viet-to-Han")
        << false << box << int(Qt::Key_H) << FakeNavigator::entry(WindowKind::HanViet, M::Modal)
        << true;
    QTest::newRow("Alt+H in Han-to-Viet") << true << box << int(Qt::Key_H) << QString() << false;
    QTest::newRow("Alt+V in Han-to-Viet")
        << true << box << int(Qt::Key_V) << FakeNavigator::entry(WindowKind::VietHan, M::Modal)
        << true;
    QTest::newRow("Alt+V in Viet-to-Han") << false << box << int(Qt::Key_V) << QString() << false;
    // Alt+Q hides the window without asking for any other.
    QTest::newRow("Alt+Q") << false << box << int(Qt::Key_Q) << QString() << true;
    // Alt+T from a slot opens the strokes window modeless. Alt+B from the second box opens the
    // radicals window modal.
    QTest::newRow("Alt+T from a slot: beside")
        << false << slot << int(Qt::Key_T) << FakeNavigator::entry(WindowKind::Strokes, M::Modeless)
        << true;
    QTest::newRow("Alt+B from the second box: modal")
        << true << second << int(Qt::Key_B) << FakeNavigator::entry(WindowKind::Radicals, M::Modal)
        << true;
    QTest::newRow("Alt+N goes nowhere") << false << slot << int(Qt::Key_N) << QString() << false;
}

// The controller is held through its base class, so one body checks both windows. No reading is
// set, and both the navigator and the hide call are checked.
void ControllersTest::altKeysDifferBetweenTheWindows() {
    QFETCH(bool, hanViet);
    QFETCH(int, control);
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(bool, hidden);

    Fixture f;
    std::unique_ptr<DictionaryController> controller;
    if (hanViet)
        controller = std::make_unique<HanVietController>(f.services, f.view);
    else
        controller = std::make_unique<VietHanController>(f.services, f.view);
    controller->keyPressed(static_cast<Control>(control), Key{key, Qt::AltModifier, false, {}});
    QCOMPARE(f.navigator.shown, shown.isEmpty() ? QStringList() : QStringList{shown});
    QCOMPARE(f.view.calls.contains(QStringLiteral("hide")), hidden);
    QCOMPARE(f.queue.pendingCount(), 0);
}

// Each of the three texts differs from the one before, so readingChanged fires three times and the
// list emits changed three times.
void ControllersTest::eachKeystrokeIsOneLookUpAndOneRefresh() {
    Fixture f;
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    QSignalSpy refreshed(&controller.candidates(), &CandidateList::changed);
    f.view.setReadingText(QStringLiteral("n"));
    f.view.setReadingText(QStringLiteral("na"));
    f.view.setReadingText(QStringLiteral("nam"));
    QCOMPARE(refreshed.size(), 3);
    // filter matches substrings, so "han:n" and "han:na" are not counted. Only the look-up of
    // "nam" itself is, and it must have happened exactly once.
    QCOMPARE(f.store.queries.filter(QStringLiteral("han:nam")).size(), 1);
    QCOMPARE(controller.inputCopy(), QStringLiteral("nam"));
    QCOMPARE(controller.candidates().caption(0), QString(QChar(0x4E00)));
}

// cursor is a position in the typed text, -1 meaning the end. focused is the index of the syllable
// in focus, and listed is its candidates in order.
void ControllersTest::aLineConvertsAsItIsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor"); // -1: at the end
    QTest::addColumn<bool>("line");
    QTest::addColumn<QString>("converted");
    QTest::addColumn<int>("focused");
    QTest::addColumn<QStringList>("listed");

    const QStringList man{"男", "南"}, south{"南", "男"}, woman{"女"};
    // A single syllable is no line. Its candidates are in weight order, 南 (100) before 男 (60).
    QTest::newRow("one syllable as always") << "nam" << -1 << false << "" << 0 << south;
    QTest::newRow("context decides") << "nam nữ" << -1 << true << "男女" << 1 << woman;
    // With the cursor at 1, inside "nam", that syllable is in focus. The context's choice 男 leads
    // its list.
    QTest::newRow("the cursor's syllable fills the slots")
        << "nam nữ" << 1 << true << "男女" << 0 << man;
    QTest::newRow("at a syllable's start") << "nam nữ" << 4 << true << "男女" << 1 << woman;
    // In "nam  nữ", position 4 lies between the two spaces and belongs to "nam", the syllable to
    // its left.
    QTest::newRow("between two spaces: the one to the left")
        << "nam  nữ" << 4 << true << "男女" << 0 << man;
    QTest::newRow("toneless") << "nam nu" << -1 << true << "男女" << 1 << woman;
    QTest::newRow("the heavier where nothing was counted")
        << "phương nam" << -1 << true << "方南" << 1 << south;
    // The comma cuts "nam" off from "nữ", so the context does not apply and "nam" falls back to
    // the heavier 南.
    QTest::newRow("a mark breaks the context") << "nam, nữ" << 0 << true << "南,女" << 0 << south;
    // Position 5 is inside "xyz". It is syllable 1, it has no candidates, and it stays as letters
    // with spaces around it.
    QTest::newRow("a syllable that finds nothing stays as it is")
        << "nam xyz nữ" << 5 << true << "南 xyz 女" << 1 << QStringList{};
    // "nam nam" is a reading the test adds to the dictionary as 喃喃. A dictionary word is looked up
    // whole rather than treated as a line.
    QTest::newRow("a word of the dictionary is no line")
        << "nam nam" << -1 << false << "" << 0 << QStringList{};
}

// What the view shows while a line is typed: the whole line converted, the
// syllable under the cursor in focus, its candidates on the slots.
void ControllersTest::aLineConvertsAsItIsTyped() {
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(bool, line);
    QFETCH(QString, converted);
    QFETCH(int, focused);
    QFETCH(QStringList, listed);

    // The added entry affects only the last row. The other rows are unchanged by it.
    TestDictionaryContent c = lineContent();
    // A reading of two syllables the dictionary holds as one.
    c.entries.push_back({QStringLiteral("nam nam"), QStringLiteral("喃喃"), QString()});
    Fixture f(c);
    QVERIFY(f.opened);
    QVERIFY(f.forLines());
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.cursor = cursor;
    f.view.setReadingText(typed);
    QCOMPARE(controller.inLine(), line);
    // For non-line rows, an empty expected list means the dictionary word: only its first caption,
    // 喃喃, is checked.
    if (!line) {
        if (!listed.isEmpty())
            QCOMPARE(f.captions(controller.candidates()), listed);
        else
            QCOMPARE(controller.candidates().caption(0), QStringLiteral("喃喃"));
        return;
    }
    QCOMPARE(controller.line()->converted, converted);
    QCOMPARE(int(controller.focusedSyllable()), focused);
    QCOMPARE(f.captions(controller.candidates()), listed);
    QCOMPARE(f.view.line.converted, converted);
    QCOMPARE(f.view.line.character, listed.value(0));
    // focusStart and focusLength index into the converted text. For "南 xyz 女" the span should give
    // "xyz", and for lines of known syllables the character listed first.
    const QString focusedText =
        converted.mid(f.view.line.focusStart, f.view.line.focusLength).trimmed();
    QVERIFY2(listed.isEmpty() ? focusedText == QStringLiteral("xyz")
                              : focusedText == listed.first(),
             qPrintable(focusedText));
    // Moving the cursor moves the focus without a look-up.
    f.view.cursor = 0;
    // The cursor moves to 0 with no text change, so only readingCursorMoved runs. The focus goes
    // back to syllable 0 at position 0.
    controller.readingCursorMoved();
    QCOMPARE(controller.focusedSyllable(), std::size_t(0));
    QCOMPARE(f.view.line.focusStart, 0);
}

// F2 in a line replaces the syllable in focus, the rest decoded around it;
// it stays fixed while the line is typed on and goes when it is retyped.
void ControllersTest::aSlotFixesTheSyllableInFocus() {
    // The cursor at 2 puts "nam" in focus, whose context list is 男, 南. F2 fixes slot 2, 南, without
    // sending, which is why no selectReading is logged.
    Fixture f(lineContent());
    QVERIFY(f.opened);
    QVERIFY(f.forLines());
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.setReadingText(QStringLiteral("nam nữ"));
    f.view.cursor = 2;
    controller.readingCursorMoved();
    QCOMPARE(controller.candidates().caption(1), QStringLiteral("南"));
    QVERIFY(controller.keyReleased(Control::ReadingBox, Key{Qt::Key_F2, {}, false, {}}));
    QCOMPARE(controller.line()->converted, QStringLiteral("南女"));
    QCOMPARE(controller.candidates().caption(0), QStringLiteral("南"));
    QCOMPARE(f.view.calls.filter(QStringLiteral("selectReading")).size(), 0);
    // A digit on a slot does the same.
    f.view.setReadingText(QStringLiteral("nam nữ phương"));
    QCOMPARE(controller.line()->converted, QStringLiteral("南女方"));
    // The fixed 南 now heads the list, so digit 2 picks 男. Digit 1 then picks 男 again, now first,
    // and the line is unchanged.
    QVERIFY(controller.keyReleased(Control::Slot, Key{Qt::Key_2, {}, false, QStringLiteral("2")}));
    QCOMPARE(controller.line()->converted, QStringLiteral("男女方"));
    QVERIFY(controller.keyReleased(Control::Slot, Key{Qt::Key_1, {}, false, QStringLiteral("1")}));
    QCOMPARE(controller.line()->converted, QStringLiteral("男女方"));
    // Typed before it, the fixed syllable moves along and stays.
    f.view.cursor = -1;
    // "phương " typed in front shifts the fixed syllable one place to the right, and it keeps 男.
    f.view.setReadingText(QStringLiteral("phương nam nữ phương"));
    QCOMPARE(controller.line()->converted, QStringLiteral("方男女方"));
    // Retyped, it is free again.
    f.view.setReadingText(QStringLiteral("phương na nữ phương"));
    f.view.setReadingText(QStringLiteral("phương nam nữ phương"));
    QCOMPARE(controller.line()->converted, QStringLiteral("方南女方"));
    // Nothing went to the document.
    QTest::qWait(50);
    QVERIFY(f.bridge.calls().isEmpty());
}

void ControllersTest::enterSendsTheLineInOnePiece_data() {
    // cursor is set just before the key. -1 is the end of "nam nữ", and 1 and 3 are inside it.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("quick");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("document");

    // The whole line goes as one insert in the CJKV font, with the fixed 南.
    const QString line = QStringLiteral("insert[HanaMinA,after]:南女");
    auto typed = [](const QString& text) { return QStringLiteral("insert[,after]:") + text; };
    const int enter = int(Qt::Key_Return), ctrl = int(Qt::ControlModifier);
    QTest::newRow("Enter") << enter << "\r" << 0 << -1 << true << true << QStringList{line};
    // Enter sends the line even with quick typing off.
    QTest::newRow("Enter, quick typing off")
        << enter << "\r" << 0 << -1 << false << true << QStringList{line};
    QTest::newRow("Enter with the cursor inside")
        << enter << "\r" << 0 << 1 << true << true << QStringList{line};
    QTest::newRow("a full stop at the end: the line, then the mark")
        << int(Qt::Key_Period) << "." << 0 << -1 << true << true << QStringList{line, typed(".")};
    QTest::newRow("Ctrl+Enter at the end: the line, then the paragraph")
        << enter << "\r" << ctrl << -1 << true << true << QStringList{line, typed("\r")};
    // With the cursor inside the line, or quick typing off, a mark is not taken and becomes part
    // of the line's text. Space is never taken.
    QTest::newRow("a comma inside belongs to the line")
        << int(Qt::Key_Comma) << "," << 0 << 3 << true << false << QStringList{};
    QTest::newRow("quick typing off: a mark belongs to the line")
        << int(Qt::Key_Period) << "." << 0 << -1 << false << false << QStringList{};
    QTest::newRow("Space belongs to the line")
        << int(Qt::Key_Space) << " " << 0 << -1 << true << false << QStringList{};
}

// The whole line goes to the document in one call, the fixed syllable with
// it; what the user fixed is learned once the line arrived.
void ControllersTest::enterSendsTheLineInOnePiece() {
    // The cursor at 1 and F2 fix "nam" to 南 before the key is pressed. The expected line is
    // therefore 南女, not the context's 男女.
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, cursor);
    QFETCH(bool, quick);
    QFETCH(bool, taken);
    QFETCH(QStringList, document);

    Fixture f(lineContent());
    QVERIFY(f.opened);
    QVERIFY(f.forLines());
    f.options.setQuickTyping(quick);
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.cursor = 1;
    f.view.setReadingText(QStringLiteral("nam nữ"));
    QVERIFY(controller.keyReleased(Control::ReadingBox, Key{Qt::Key_F2, {}, false, {}}));
    f.view.cursor = cursor;
    QCOMPARE(controller.keyPressed(Control::ReadingBox,
                                   Key{key, Qt::KeyboardModifiers(modifiers), false, text}),
             taken);
    QTRY_COMPARE(f.bridge.calls(), document);
    // A send leaves the reading selected, so the reading is selected exactly when the key was
    // taken.
    QCOMPARE(f.view.readingSelected(), taken);
    // The two syllables are learned as written together, not one by one.
    lookup::LookupEngine* engine = f.ranking.index();
    QVERIFY(engine);
    // The pair is counted only after a send, and as a pair. The counts for "nam" alone and "nữ"
    // alone stay at 0.
    QTRY_COMPARE(engine->learnedCount("nam nữ", "南女") > 0, taken);
    QCOMPARE(engine->learnedCount("nam", "南"), 0);
    QCOMPARE(engine->learnedCount("nữ", "女"), 0);
}

// A line sent teaches the pairs in it: typed again, the line comes as sent;
// "Don't use this pair" at a syllable of a learned pair forgets it.
void ControllersTest::aLineSentIsLearnedInPairs() {
    // F2 with the cursor on "nam" fixes 南. No pair is learned before the send, so none is in focus
    // yet.
    Fixture f(lineContent());
    QVERIFY(f.opened);
    QVERIFY(f.forLines());
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.cursor = 1;
    f.view.setReadingText(QStringLiteral("nam nữ"));
    QVERIFY(controller.keyReleased(Control::ReadingBox, Key{Qt::Key_F2, {}, false, {}}));
    QVERIFY(controller.learnedPairsInFocus().empty());
    QVERIFY(controller.sendLine());
    QTRY_COMPARE(f.bridge.calls().size(), 1);
    lookup::LookupEngine* engine = f.ranking.index();
    QTRY_VERIFY(engine->learnedCount("nam nữ", "南女") > 0);

    // The box is emptied first so the next text counts as a change. The learned 南女 then beats the
    // counted 男女 inside the longer line, giving 方南女.
    f.view.setReadingText(QString());
    f.view.setReadingText(QStringLiteral("phương nam nữ"));
    QCOMPARE(controller.line()->converted, QStringLiteral("方南女"));
    // In focus at "phương" no learned pair is at hand; at "nữ" one is.
    f.view.cursor = 0;
    controller.readingCursorMoved();
    QVERIFY(controller.learnedPairsInFocus().empty());
    f.view.cursor = -1;
    controller.readingCursorMoved();
    QCOMPARE(controller.learnedPairsInFocus().size(), std::size_t(1));
    f.view.setReadingText(QStringLiteral("nam nữ"));
    QCOMPARE(controller.line()->converted, QStringLiteral("南女"));
    // Forgetting the pair sets its count to 0 and decodes the line again. It goes back to the
    // context's 男女, and no learned pair remains in focus.
    controller.dontUsePairsInFocus();
    QCOMPARE(engine->learnedCount("nam nữ", "南女"), 0);
    QCOMPARE(controller.line()->converted, QStringLiteral("男女"));
    QVERIFY(controller.learnedPairsInFocus().empty());
    // The dictionary file forgets it too.
    QVERIFY(f.ranking.flush());
    int stored = -1;
    QCOMPARE(f.db.queryPicks([&](const store::Pick& p) {
        if (p.viet == QStringLiteral("nam nữ"))
            stored = p.count;
    }),
             store::QueryStatus::Done);
    QCOMPARE(stored, -1);

    // Beyond the number of pairs kept, the one sent longest ago goes first;
    // a single syllable's pick stays.
    f.ranking.picked(QStringLiteral("người"), QStringLiteral("𠊛"));
    f.view.setReadingText(QStringLiteral("phương nam"));
    QVERIFY(controller.sendLine());
    QTRY_VERIFY(engine->learnedCount("phương nam", "方南") > 0);
    QTest::qWait(1100); // a second later
    f.view.setReadingText(QStringLiteral("nam nữ"));
    QVERIFY(controller.sendLine());
    QTRY_VERIFY(engine->learnedCount("nam nữ", "男女") > 0);
    // Two pairs were sent at different times, and keeping one drops the earlier, "phương nam". The
    // later "nam nữ" and the single pick for "người" stay.
    f.ranking.keepPairsWithin(1);
    QCOMPARE(engine->learnedCount("phương nam", "方南"), 0);
    QVERIFY(engine->learnedCount("nam nữ", "男女") > 0);
    QVERIFY(engine->learnedCount("người", "𠊛") > 0);
}

// Letters that find nothing go with the line, a space between them and the
// characters beside them, none at the line's ends.
void ControllersTest::lettersThatFindNothingAreSentApart() {
    // "xyz" and "abc" find nothing. They keep their letters and are set apart from the characters
    // by one space each, with none added at the ends. The whole line goes in a single insert.
    Fixture f(lineContent());
    QVERIFY(f.opened);
    QVERIFY(f.forLines());
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.setReadingText(QStringLiteral("xyz nam nữ abc"));
    QCOMPARE(controller.line()->converted, QStringLiteral("xyz 男女 abc"));
    QVERIFY(controller.sendLine());
    QTRY_COMPARE(f.bridge.calls(),
                 QStringList{QStringLiteral("insert[HanaMinA,after]:xyz 男女 abc")});
}

void ControllersTest::aFailedQueryListsNothing() {
    // With failReadingQueries set, reading queries fail even though rows were delivered. The list
    // must show none of them.
    Fixture f;
    f.store.failReadingQueries = true;
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.setReadingText(QStringLiteral("nam"));
    // The rows came before the failure; none of them is shown.
    QCOMPARE(controller.candidates().rowCount(), 0);
    // caption(0) on an empty list gives an empty string, and the next page is disabled.
    QCOMPARE(controller.candidates().caption(0), QString());
    QVERIFY(!controller.candidates().nextEnabled());
    // F1 then sends nothing: no call of the word processor for an empty slot.
    controller.keyReleased(Control::ReadingBox, Key{Qt::Key_F1, {}, false, {}});
    // The wait lets the queue deliver anything F1 might have queued. The empty bridge log shows
    // that an empty slot sends nothing.
    QTest::qWait(200);
    QCOMPARE(f.bridge.calls(), QStringList());
}

void ControllersTest::spellingsStopAtTheFirstThatFindsRows_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("first");

    // Each spelling row expects 和, the one "hoà" entry. Its variant spellings find the same row,
    // and "xyz" finds nothing, so the first caption is empty.
    QTest::newRow("as typed") << QStringLiteral("hoà") << QStringLiteral("和");
    QTest::newRow("lower case next") << QStringLiteral("Hoà") << QStringLiteral("和");
    QTest::newRow("the older tone placement last") << QStringLiteral("hòa") << QStringLiteral("和");
    QTest::newRow("nothing anywhere") << QStringLiteral("xyz") << QString();
}

void ControllersTest::spellingsStopAtTheFirstThatFindsRows() {
    QFETCH(QString, typed);
    QFETCH(QString, first);

    Fixture f;
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.setReadingText(typed);
    // One look-up of the text as typed, whichever spelling finds it; the
    // dictionary's entries are read once, for the index.
    QCOMPARE(f.store.queries, (QStringList{QStringLiteral("ranked"), "han:" + typed}));
    QCOMPARE(controller.candidates().caption(0), first);
}

void ControllersTest::slotFontSwitchesAndComesBack() {
    Fixture f;
    VietHanController controller(f.services, f.view);
    f.wire(controller);
    f.view.setReadingText(QStringLiteral("nam"));
    // A key-driven page turn moves to page 1 first, so the test can see the font switch return to
    // page 0.
    controller.candidates().nextPage(CandidateList::Source::Key);
    QCOMPARE(controller.candidates().page(), 1);

    // The first Alt+F on a slot hides the switch and sets the slots to the second font. The second
    // shows the switch again and sets the first font.
    controller.keyPressed(Control::Slot, Key{Qt::Key_F, Qt::AltModifier, false, {}});
    QVERIFY(f.view.switchIsHidden);
    QVERIFY(f.view.calls.contains(QStringLiteral("slotFamily:BabelStone Han")));
    QCOMPARE(controller.candidates().page(), 0); // page 0 again, in the new font
    controller.keyPressed(Control::Slot, Key{Qt::Key_F, Qt::AltModifier, false, {}});
    QVERIFY(!f.view.switchIsHidden);
    QCOMPARE(f.view.calls.filter(QStringLiteral("slotFamily:")).last(),
             QStringLiteral("slotFamily:HanaMinA"));
}

void ControllersTest::meaningsGoToTheHanVietWindow() {
    Fixture f;
    VietHanController controller(f.services, f.view);
    // No reading and no wiring are needed. The picked text is copied to the clipboard and handed
    // over, and the Han-to-Viet window opens modeless while this one hides.
    controller.meaningsPicked(QStringLiteral("行"));
    QCOMPARE(f.view.clipboard, QStringLiteral("行"));
    QCOMPARE(f.view.calls, QStringList{QStringLiteral("hide")});
    QCOMPARE(f.navigator.shown,
             QStringList{FakeNavigator::entry(WindowKind::HanViet, Navigator::Mode::Modeless)});
    QCOMPARE(f.handOver.pending(), QStringLiteral("行"));
}

void ControllersTest::hanVietLooksUpWhatWasHandedOver() {
    Fixture f;
    HanVietController controller(f.services, f.view);
    f.wire(controller);
    // activated takes the handed-over character into the reading box and looks it up. The
    // hand-over stays pending afterwards.
    f.handOver.toHanViet(QStringLiteral("人"));
    controller.activated();
    QCOMPARE(f.view.reading, QStringLiteral("人"));
    // Readings in reading order; the first shows at once.
    QCOMPARE(controller.candidates().caption(0), QStringLiteral("người"));
    QVERIFY(f.view.calls.contains(QStringLiteral("detail:người/")));
    QCOMPARE(f.handOver.pending(), QStringLiteral("人"));

    // The same character again is looked up again (the box is emptied first).
    f.store.queries.clear();
    // The box already holds 人, yet exactly one readings query is made. Because the fake forwards
    // only changed text, the controller has to change the box before setting 人 again.
    controller.activated();
    QCOMPARE(f.store.queries, QStringList{QStringLiteral("readings:人")});

    // Nothing handed over: the window stays as it is.
    f.handOver.remember(QString());
    f.store.queries.clear();
    controller.activated();
    QVERIFY(f.store.queries.isEmpty());

    // Two characters at most, whole characters beyond the BMP.
    controller.meaningsPicked(QStringLiteral("𠊛人𠊛"));
    QCOMPARE(f.view.reading, QStringLiteral("𠊛人"));
    QCOMPARE(f.view.clipboard, QStringLiteral("𠊛人𠊛"));
}

void ControllersTest::stripsHandTheirChoiceOver() {
    Fixture f;
    StrokesController strokes(f.services, f.view);
    // Box 0 with count 2 lists 人 from the stroke table, with its reading as the secondary text.
    strokes.countChanged(0, QStringLiteral("2"));
    QCOMPARE(strokes.candidates().caption(0), QStringLiteral("人"));
    QCOMPARE(strokes.candidates().secondaryText(0), QStringLiteral("nhân"));
    // Choosing hands 人 over and hides the window. switchToHanViet keeps that hand-over, and each
    // of the two calls asks the navigator for one window.
    strokes.choose(0);
    QCOMPARE(f.handOver.pending(), QStringLiteral("人"));
    QVERIFY(f.view.calls.contains(QStringLiteral("hide")));
    // "l" keeps what the Han-to-Viet window had.
    strokes.switchToHanViet();
    QCOMPARE(f.handOver.pending(), QStringLiteral("人"));
    QCOMPARE(f.navigator.shown.size(), 2);

    // The fake view serves twice, as the strip view and as the radical steps.
    RadicalController radicals(f.services, f.view, f.view);
    radicals.countChanged(0, QStringLiteral("2"));
    QCOMPARE(radicals.candidates().caption(0), QStringLiteral("人"));
    // First step: the click chooses the radical, nothing is handed over.
    f.navigator.shown.clear();
    // The first choice only sets the radical. The remaining count "0" in box 1 then queries
    // "radical:人/0", and the next choice hands 人 over and opens one window.
    radicals.choose(0);
    QCOMPARE(radicals.radical(), QStringLiteral("人"));
    QVERIFY(f.navigator.shown.isEmpty());
    f.view.remaining = QStringLiteral("0");
    radicals.countChanged(1, QStringLiteral("0"));
    QCOMPARE(f.store.queries.last(), QStringLiteral("radical:人/0"));
    radicals.choose(0);
    QCOMPARE(f.handOver.pending(), QStringLiteral("人"));
    QCOMPARE(f.navigator.shown.size(), 1);
    // A new radical count starts at the first step again.
    radicals.countChanged(0, QStringLiteral("3"));
    QCOMPARE(radicals.radical(), QString());
    QVERIFY(f.view.remaining.isEmpty());
    // "l" empties the hand-over.
    radicals.switchToHanViet();
    QCOMPARE(f.handOver.pending(), QString());
}

// The test runs without a GUI application object, so the controllers are exercised with no window
// or display.
QTEST_GUILESS_MAIN(ControllersTest)
#include "test_controllers.moc"
