// The dictionary windows working on Writer's selection, against a real
// LibreOffice Writer: quốc ngữ selected in the document converted through the
// Viet-to-Han window's line, readings set above Nôm characters from the
// Han-to-Viet window, each in one Undo, and a selection that changed refused.
#include "app/windowset.h"
#include "bridge/officebridge.h"
#include "shell/documentcommands.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"
#include "tests/support/officefixture.h"
#include "windows/hanvietwindow.h"
#include "windows/viethanwindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// The character property that holds the reading set above a character.
const QString ruby = QStringLiteral("RubyText");
// Every wait on the office uses this timeout, since each change makes a round trip to another
// process.
constexpr int waitMs = 10000;

// Five words, each with a single character; 丁 in the readings test is left out on purpose so that
// one character has no reading.
TestDictionaryContent dictionaryContent() {
    TestDictionaryContent content;
    content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
                       {QStringLiteral("bắc"), QStringLiteral("北"), QStringLiteral("north")},
                       {QStringLiteral("đông"), QStringLiteral("東"), QStringLiteral("east")},
                       {QStringLiteral("tây"), QStringLiteral("西"), QStringLiteral("west")},
                       {QStringLiteral("người"), QStringLiteral("𠊛"), QStringLiteral("person")}};
    return content;
}

} // namespace

class WriterSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Clears the messages so each test sees only the ones it produced itself.
    void init() { m_messages.clear(); }

    void convertsTwoParagraphsInOneUndo();
    void refusesChangedSelection();
    void saysWhenNothingIsSelected();
    void setsReadingsAboveInOneUndo();
    void removesReadingsInOneUndo();

private:
    // Returns null when the window never becomes active, which the callers check before using it.
    template <typename Window> Window* openWindow(WindowKind kind) {
        auto* window = m_session->windows().instanceAs<Window>(kind);
        m_session->windows().show(kind, WindowRegistry::Mode::Modeless);
        return QTest::qWaitForWindowActive(window) ? window : nullptr;
    }
    // Finds an action by its object name; null when the window has none of that name.
    QAction* action(QWidget* window, const char* name) {
        return window->findChild<QAction*>(QLatin1String(name));
    }

    // Declared first so it is destroyed last, after the objects that use its connection.
    OfficeFixture m_office;
    std::unique_ptr<TestDictionary> m_dictionary;
    std::unique_ptr<store::DictionaryDb> m_db;
    std::unique_ptr<Session> m_session;
    QStringList m_messages;
};

// One session for all: the office's connection stays open between the tests.
void WriterSelectionTest::initTestCase() {
    QVERIFY2(m_office.start(), qPrintable(m_office.lastError()));
    m_dictionary = std::make_unique<TestDictionary>(dictionaryContent());
    QVERIFY(m_dictionary->ok());
    // The database opens the test dictionary's file, so the dictionary must stay alive as long as
    // the database does.
    m_db = std::make_unique<store::DictionaryDb>(m_dictionary->path(), TestDictionary::password());
    m_session =
        std::make_unique<Session>(*m_db, std::make_unique<OfficeBridge>(m_office.connection()));
    m_session->showMessage = [this](const QString& text, const QString&) {
        m_messages.append(text);
    };
    m_session->options().setCjkvFont1(QStringLiteral("HanaMinB"));
    m_session->options().setConvention(spelling::InputConvention::Off);
    registerWindows(*m_session);
}

void WriterSelectionTest::cleanupTestCase() {
    // The session holds the database and the database the dictionary's file, so they are released
    // in this order, and the office is stopped last.
    m_session.reset();
    m_db.reset();
    m_dictionary.reset();
    m_office.stop();
}

void WriterSelectionTest::convertsTwoParagraphsInOneUndo() {
    // Paragraphs are made with '\r' and read back joined by '\n'.
    QVERIFY(m_office.openDocument(QStringLiteral("Trước\rnam bắc\rđông tây\rSau"), 0));
    // Offsets 6 to 22 cover "nam bắc", the break and "đông tây": "Trước" and its '\r' take 0 to 5,
    // and the '\r' at 22 is left out.
    QVERIFY(m_office.select(6, 22));
    auto* window = openWindow<VietHanWindow>(WindowKind::VietHan);
    QVERIFY(window);
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("TextBox1"));
    QVERIFY(action(window, "convertSelection"));
    action(window, "convertSelection")->trigger();
    // The paragraph break in the selection shows in the box as "¶".
    QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("nam bắc ¶ đông tây"), waitMs);
    auto& controller = dynamic_cast<VietHanController&>(window->controller());
    QVERIFY(controller.converting());
    QVERIFY(controller.inLine());

    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_office.documentText(), QStringLiteral("Trước\n南北\n東西\nSau"),
                              waitMs);
    // After the change, 南北 sit at 6 and 7, the break at 8, and 東西 at 9 and 10, so these four
    // positions must carry the Asian font.
    for (int i : {6, 7, 9, 10})
        QCOMPARE(m_office.characterProperty(i, QStringLiteral("CharFontNameAsian")),
                 QStringLiteral("HanaMinB"));
    QVERIFY(!controller.converting());
    QVERIFY(window->noticeLine()->isHidden() ||
            !window->noticeLine()->text().contains(QStringLiteral("changed")));

    QVERIFY2(m_office.undo(), qPrintable(m_office.lastError()));
    QCOMPARE(m_office.documentText(), QStringLiteral("Trước\nnam bắc\nđông tây\nSau"));
}

void WriterSelectionTest::refusesChangedSelection() {
    const QString document = QStringLiteral("nam bắc đông");
    QVERIFY(m_office.openDocument(document, 0));
    // Offsets 0 to 7 are "nam bắc"; the selection made later, 8 to 12, is "đông".
    QVERIFY(m_office.select(0, 7));
    auto* window = openWindow<VietHanWindow>(WindowKind::VietHan);
    QVERIFY(window);
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("TextBox1"));
    action(window, "convertSelection")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("nam bắc"), waitMs);

    // The user selects another word in Writer before pressing Enter.
    QVERIFY(m_office.select(8, 12));
    // Emptying the clipboard first means the text checked at the end can only have been put there
    // by the refusal.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(window->noticeLine()->text().contains(QStringLiteral("changed")),
                             waitMs);
    QVERIFY(window->noticeLine()->isVisible());
    QCOMPARE(m_office.documentText(), document);
    // The characters are not lost.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("南北"));
}

void WriterSelectionTest::saysWhenNothingIsSelected() {
    // The cursor is at 3 with nothing selected.
    QVERIFY(m_office.openDocument(QStringLiteral("nam bắc"), 3));
    auto* window = openWindow<VietHanWindow>(WindowKind::VietHan);
    QVERIFY(window);
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("TextBox1"));
    QTest::keyClicks(box, QStringLiteral("nam"));
    action(window, "convertSelection")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window->noticeLine()->text().contains(QStringLiteral("Nothing")),
                             waitMs);
    QCOMPARE(box->text(), QStringLiteral("nam"));
    QCOMPARE(m_office.documentText(), QStringLiteral("nam bắc"));
    // The notice goes to the window's notice line, never through showMessage.
    QVERIFY(m_messages.isEmpty());
}

void WriterSelectionTest::setsReadingsAboveInOneUndo() {
    // A Nôm line: beyond the BMP, in it, a mark and a character the
    // dictionary does not know, both left bare.
    const QString line = QStringLiteral("𠊛南，北東丁");
    QVERIFY(m_office.openDocument(QStringLiteral("x") + line, 0));
    // The "x" at 0 is left outside the selection and must not get a reading.
    QVERIFY(m_office.select(1, 7));
    auto* window = openWindow<HanVietWindow>(WindowKind::HanViet);
    QVERIFY(window);
    QVERIFY(action(window, "readingsAbove"));
    action(window, "readingsAbove")->trigger();
    const QStringList expected{"người", "nam", "", "bắc", "đông", ""};
    // Waits until the first reading appears, then reads all six at once.
    QTRY_COMPARE_WITH_TIMEOUT(m_office.characterProperty(1, ruby), expected[0], waitMs);
    QStringList read;
    for (int i = 0; i < expected.size(); ++i)
        read.append(m_office.characterProperty(1 + i, ruby));
    QCOMPARE(read, expected);
    QCOMPARE(m_office.characterProperty(0, ruby), QString());
    QCOMPARE(m_office.documentText(), QStringLiteral("x") + line);

    QVERIFY2(m_office.undo(), qPrintable(m_office.lastError()));
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(m_office.characterProperty(1 + i, ruby), QString());
}

void WriterSelectionTest::removesReadingsInOneUndo() {
    QVERIFY(m_office.openDocument(QStringLiteral("南北"), 0));
    QVERIFY(m_office.select(0, 2));
    auto* window = openWindow<HanVietWindow>(WindowKind::HanViet);
    QVERIFY(window);
    // Readings are set here through the document commands themselves rather than through the
    // window's action.
    DocumentCommands& commands = DocumentCommands::of(*m_session);
    commands.readingsAbove();
    QTRY_COMPARE_WITH_TIMEOUT(m_office.characterProperty(1, ruby), QStringLiteral("bắc"), waitMs);
    // The toolbar icon's menu entry.
    auto* remove = window->findChild<QAction*>(QStringLiteral("removeReadings"));
    QVERIFY(remove);
    remove->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_office.characterProperty(1, ruby), QString(), waitMs);
    QCOMPARE(m_office.characterProperty(0, ruby), QString());
    QVERIFY2(m_office.undo(), qPrintable(m_office.lastError()));
    // A single Undo brings back both readings, so the removal was one undo step.
    QCOMPARE(m_office.characterProperty(0, ruby), QStringLiteral("nam"));
    QCOMPARE(m_office.characterProperty(1, ruby), QStringLiteral("bắc"));
}

QTEST_MAIN(WriterSelectionTest)
#include "test_writerselection.moc"
