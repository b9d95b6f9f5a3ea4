// Converting the document's selection, without a display or an office: the
// selection's text as a line of the Viet-to-Han window and back into
// paragraphs, Enter replacing exactly the selection taken, and what the user
// is told when the selection cannot be worked on.
#include "../common/testdictionary.h"
#include "bridge/bridgequeue.h"
#include "bridge/recordingbridge.h"
#include "shell/dictionarycontroller.h"
#include "shell/documentcommands.h"
#include "shell/documentsender.h"
#include "shell/handover.h"
#include "shell/options.h"
#include "shell/ranking.h"
#include "store/dictionarydb.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Test rows join paragraphs with this same character, so the expected strings match whatever value
// selectionParagraphBreak has.
constexpr QChar para = selectionParagraphBreak;

// A Navigator whose show does nothing, so the controller can ask for windows without any display.
class NoNavigator : public Navigator {
public:
    void show(WindowKind, Mode) override {}
};

// The reading box is a string; changing it runs the controller's look-up.
class BoxView : public DictionaryView {
public:
    // The box's whole text; tests read it directly to see what convertTaken or a look-up left in
    // the box.
    QString reading;
    // Set by selectReading and cleared by every setReadingText, so a selection only counts if it
    // was made after the last text change.
    bool selected = false;
    // Hooked up by Fixture to the controller's readingChanged; while it is empty, text changes
    // reach no controller.
    std::function<void(const QString&)> readingSet;

    QString readingText() const override { return reading; }
    int readingCursor() const override { return int(reading.size()); }
    // The selection is dropped even when the text is unchanged. Setting the same text twice runs
    // readingSet only once, because the early return skips the hook when nothing changed.
    void setReadingText(const QString& text) override {
        selected = false;
        if (text == reading)
            return;
        reading = text;
        if (readingSet)
            readingSet(text);
    }
    void focusReading() override {}
    void selectReading() override { selected = true; }
    // An empty box never reports a selection, even just after selectReading.
    bool readingSelected() const override { return selected && !reading.isEmpty(); }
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

// Each reading maps to exactly one Han character, so each conversion in the tests has a single
// expected result. người maps to a character beyond the BMP, so one replacement carries a
// surrogate pair.
TestDictionaryContent content() {
    TestDictionaryContent c;
    const auto entry = [](const char* viet, const char* han) {
        return store::DictEntry{QString::fromUtf8(viet), QString::fromUtf8(han), QString()};
    };
    c.entries = {entry("nam", "南"), entry("bắc", "北"), entry("đông", "東"), entry("tây", "西"),
                 entry("người", "𠊛")};
    return c;
}

// The whole chain runs on a test dictionary. Look-ups go through db and ranking, and document work
// goes through sender, queue and the recording bridge. Members are built in declaration order, and
// each one takes the members above it, so moving a declaration would hand a constructor an unbuilt
// object.
struct Fixture {
    TestDictionary dictionary{content()};
    store::DictionaryDb db{dictionary.path(), TestDictionary::password()};
    NoNavigator navigator;
    HandOver handOver{navigator};
    Options options;
    // Made with new and kept by reference: the unique_ptr on the next line gives it to the queue,
    // so the fixture never deletes it, and the reference is usable for as long as queue lives.
    RecordingBridge& bridge = *new RecordingBridge; // the queue owns it
    BridgeQueue queue{std::unique_ptr<WordBridge>(&bridge)};
    DocumentSender sender{queue, options};
    BoxView view;
    Ranking ranking{db, options};
    LookupServices services{db, navigator, handOver, options, sender, ranking};
    VietHanController controller{services, view};

    // Opens the dictionary before any look-up can run. It also sets the first CJKV font, which the
    // bridge records in brackets in each replaceSelection call.
    Fixture() {
        db.openDictionary();
        options.setCjkvFont1(QStringLiteral("HanaMinA"));
        // With this hook, every setReadingText, whether from the test or from the controller, runs
        // readingChanged, as typing in the box would.
        view.readingSet = [this](const QString& text) { controller.readingChanged(text); };
    }
    // Presses Return in the reading box and returns whether the controller took the key.
    bool enter() {
        return controller.keyPressed(DictionaryController::Control::ReadingBox,
                                     {Qt::Key_Return, Qt::NoModifier, false, QString()});
    }
};

} // namespace

class SelectionConversionTest : public QObject {
    Q_OBJECT

private slots:
    void lineOfSelection_data();
    void lineOfSelection();
    void backIntoParagraphs_data();
    void backIntoParagraphs();
    void enterReplacesTheSelectionTaken_data();
    void enterReplacesTheSelectionTaken();
    void emptiedBoxGivesUpTheSelection();
    void problemsInWords_data();
    void problemsInWords();
    void takingTellsWhyNot_data();
    void takingTellsWhyNot();
    void tooLongForOneLine();
};

// The selection becomes one line. Paragraph breaks show as " ¶ " and line breaks as " ↵ ". Runs of
// spaces become one space and the ends are trimmed, so "  nam   bắc " gives "nam bắc".
void SelectionConversionTest::lineOfSelection_data() {
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("line");
    QTest::newRow("one paragraph") << "nam bắc"
                                   << "nam bắc";
    QTest::newRow("two paragraphs")
        << QStringLiteral("nam bắc") + para + QStringLiteral("đông") << "nam bắc ¶ đông";
    QTest::newRow("an empty paragraph between")
        << QStringLiteral("nam") + para + para + QStringLiteral("tây") << "nam ¶ ¶ tây";
    QTest::newRow("a line break") << "nam\nbắc"
                                  << "nam ↵ bắc";
    QTest::newRow("spaces kept single") << "  nam   bắc "
                                        << "nam bắc";
}

void SelectionConversionTest::lineOfSelection() {
    QFETCH(QString, taken);
    QFETCH(QString, line);
    QCOMPARE(DocumentCommands::lineOf(taken), line);
}

// The reverse of lineOf: ¶ becomes a paragraph break and ↵ becomes a newline. Spaces at the two
// ends are trimmed, but inner spaces and marks beside a break stay: " xyz 南¶東 abc " gives "xyz 南",
// a break, then "東 abc".
void SelectionConversionTest::backIntoParagraphs_data() {
    QTest::addColumn<QString>("converted");
    QTest::addColumn<QString>("paragraphs");
    QTest::newRow("one") << "南北"
                         << "南北";
    QTest::newRow("two") << "南北¶東" << QStringLiteral("南北") + para + QStringLiteral("東");
    QTest::newRow("empty between")
        << "南¶¶西" << QStringLiteral("南") + para + para + QStringLiteral("西");
    QTest::newRow("letters that found nothing at the ends")
        << " xyz 南¶東 abc " << QStringLiteral("xyz 南") + para + QStringLiteral("東 abc");
    QTest::newRow("a line break") << "南↵北"
                                  << "南\n北";
    QTest::newRow("a mark before the break")
        << "南,¶北." << QStringLiteral("南,") + para + QStringLiteral("北.");
}

void SelectionConversionTest::backIntoParagraphs() {
    QFETCH(QString, converted);
    QFETCH(QString, paragraphs);
    QCOMPARE(DocumentCommands::paragraphsOf(converted), paragraphs);
}

// The replacement drops the spaces between syllables but keeps paragraph breaks and marks. "nam
// bắc", a break, then "đông tây" gives 南北, a break, then 東西, and "người, nam." gives "𠊛,南.".
void SelectionConversionTest::enterReplacesTheSelectionTaken_data() {
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("two paragraphs") << QStringLiteral("nam bắc") + para + QStringLiteral("đông tây")
                                    << QStringLiteral("南北") + para + QStringLiteral("東西");
    QTest::newRow("one syllable") << "nam"
                                  << "南";
    QTest::newRow("beyond the BMP, with a mark") << "người, nam."
                                                 << "𠊛,南.";
}

// Taking the selection puts its line in the box and starts converting. Enter then sends one
// replace through the queue. Afterwards the bridge must hold the replacement, converting must be
// over, the box text must be selected and no problem must be reported.
void SelectionConversionTest::enterReplacesTheSelectionTaken() {
    QFETCH(QString, taken);
    QFETCH(QString, replacement);
    Fixture f;
    // The bridge starts out holding exactly the text that was taken, as if it had been read from
    // the document.
    f.bridge.setSelection(taken);
    f.controller.convertTaken(taken);
    QCOMPARE(f.view.reading, DocumentCommands::lineOf(taken));
    QVERIFY(f.controller.converting());
    // The spy is made before Enter so that a finished signal the queue emits soon after cannot be
    // missed.
    QSignalSpy finished(&f.queue, &BridgeQueue::finished);
    QVERIFY(f.enter());
    // The replace runs through the queue, not inside keyPressed, so the test waits up to five
    // seconds for the queue to finish.
    QVERIFY(finished.wait(5000));
    QCOMPARE(f.bridge.calls(),
             QStringList{QStringLiteral("replaceSelection[HanaMinA]:") + replacement});
    QCOMPARE(f.bridge.selection(), replacement);
    QVERIFY(!f.controller.converting());
    QVERIFY(f.view.readingSelected());
    QCOMPARE(f.sender.problem(), QString());
}

// Emptying the box ends the conversion. Text typed afterwards and Enter must then never reach the
// document as a replacement.
void SelectionConversionTest::emptiedBoxGivesUpTheSelection() {
    Fixture f;
    f.bridge.setSelection(QStringLiteral("nam"));
    f.controller.convertTaken(QStringLiteral("nam"));
    f.view.setReadingText(QString());
    QVERIFY(!f.controller.converting());
    f.view.setReadingText(QStringLiteral("bắc"));
    f.enter();
    // Gives the queue time to run anything Enter queued, before every recorded call is checked.
    QTest::qWait(50);
    for (const QString& call : f.bridge.calls())
        QVERIFY2(!call.contains(QStringLiteral("replaceSelection")), qPrintable(call));
}

// Each row pairs a kind of work and its result with a fragment the message must contain. "南北" is
// passed as the converted text, so the Replace rows can check that it is offered on the clipboard.
// An empty fragment means no message is expected.
void SelectionConversionTest::problemsInWords_data() {
    using Work = DocumentSender::Work;
    QTest::addColumn<int>("work");
    QTest::addColumn<SendResult>("result");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing selected")
        << int(Work::Take) << SendResult::refused(SelectionIssue::Empty, QString())
        << "Nothing is selected in Writer";
    QTest::newRow("an image") << int(Work::Readings)
                              << SendResult::refused(SelectionIssue::NotText, QString())
                              << "is not text";
    QTest::newRow("changed before Enter")
        << int(Work::Replace) << SendResult::refused(SelectionIssue::Changed, QString())
        << "nothing was replaced. 南北 is on the clipboard";
    QTest::newRow("no Writer to take from")
        << int(Work::Take) << SendResult::unreachable(QString()) << "Writer is not reachable";
    QTest::newRow("no Writer to replace in")
        << int(Work::Replace) << SendResult::unreachable(QString())
        << "Writer is not reachable: 南北 is on the clipboard";
    QTest::newRow("taken") << int(Work::Take) << SendResult::read(QStringLiteral("nam"))
                           << "press Enter";
    QTest::newRow("readings set") << int(Work::Readings) << SendResult::done() << "";
}

void SelectionConversionTest::problemsInWords() {
    QFETCH(int, work);
    QFETCH(SendResult, result);
    QFETCH(QString, said);
    // The column holds the work as an int, so it is cast back to DocumentSender::Work here.
    const QString text = DocumentSender::selectionProblem(DocumentSender::Work(work),
                                                          QStringLiteral("南北"), result);
    if (said.isEmpty())
        QCOMPARE(text, QString());
    else
        QVERIFY2(text.contains(said), qPrintable(text));
}

// Three bridge states in which taking the selection must fail: an empty selection, a selection
// that is not text, and no document editor to reach.
void SelectionConversionTest::takingTellsWhyNot_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("isText");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing selected") << true << true << ""
                                      << "Nothing is selected";
    QTest::newRow("a frame") << true << false << "x"
                             << "not text";
    QTest::newRow("no Writer") << false << true << "nam"
                               << "not reachable";
}

void SelectionConversionTest::takingTellsWhyNot() {
    QFETCH(bool, available);
    QFETCH(bool, isText);
    QFETCH(QString, selection);
    QFETCH(QString, said);
    Fixture f;
    f.bridge.setAvailable(available);
    f.bridge.setSelectionIsText(isText);
    f.bridge.setSelection(selection);
    bool called = false;
    SendResult got;
    // The callback may run after takeSelection returns, so QTRY_VERIFY below keeps the event loop
    // running until called is set or the default timeout passes.
    f.sender.takeSelection(nullptr, [&](const SendResult& result) {
        called = true;
        got = result;
    });
    QTRY_VERIFY(called);
    QVERIFY(!got.ok());
    // problem() must hold the message for the failure, not only the failed result.
    QVERIFY2(f.sender.problem().contains(said), qPrintable(f.sender.problem()));
    // Nothing was asked to change.
    QCOMPARE(f.bridge.calls(), QStringList{QStringLiteral("failed:readSelection")});
}

// The limit is inclusive: exactly maxSyllables syllables fit on one line, and one more syllable
// does not.
void SelectionConversionTest::tooLongForOneLine() {
    QStringList syllables;
    for (int i = 0; i < lookup::LineConverter::maxSyllables; ++i)
        syllables << QStringLiteral("nam");
    QVERIFY(DocumentCommands::fitsInLine(syllables.join(QLatin1Char(' '))));
    syllables << QStringLiteral("bắc");
    QVERIFY(!DocumentCommands::fitsInLine(syllables.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(SelectionConversionTest)
#include "test_selectionconversion.moc"
