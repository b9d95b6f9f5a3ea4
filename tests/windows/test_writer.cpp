// The Viet-to-Han window against a real LibreOffice Writer: a typed syllable
// and F1 put the character at the document's cursor, in the first font.
#include "app/windowset.h"
#include "bridge/officebridge.h"
#include "secrets/builtinpassword.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"
#include "tests/support/officefixture.h"
#include "windows/viethanwindow.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class WriterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_office.start(), qPrintable(m_office.lastError())); }
    void cleanupTestCase() { m_office.stop(); }
    void functionKeyPutsTheCharacterAtTheCursor_data();
    void functionKeyPutsTheCharacterAtTheCursor();
    void quickTypingWritesALine();
    void aLineGoesInOneUndoStep();

private:
    // A document "ABCDE" with the cursor after "ABC", and the Viet-to-Han
    // window shown over session; null when either did not come up.
    VietHanWindow* openWindow(Session& session) {
        session.showMessage = [](const QString& text, const QString&) { qWarning() << text; };
        session.options().setCjkvFont1(QStringLiteral("HanaMinB"));
        registerWindows(session);
        if (!m_office.openDocument(QStringLiteral("ABCDE"), 3)) {
            qWarning() << m_office.lastError();
            return nullptr;
        }
        auto* window = session.windows().instanceAs<VietHanWindow>(WindowKind::VietHan);
        session.windows().show(WindowKind::VietHan, WindowRegistry::Mode::Modeless);
        return QTest::qWaitForWindowActive(window) ? window : nullptr;
    }

    OfficeFixture m_office;
};

void WriterTest::functionKeyPutsTheCharacterAtTheCursor_data() {
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<QString>("character");
    QTest::newRow("nam") << QStringLiteral("nam") << QStringLiteral("南");
    QTest::newRow("Nôm beyond the BMP") << QStringLiteral("người") << QStringLiteral("𠊛");
}

void WriterTest::functionKeyPutsTheCharacterAtTheCursor() {
    QFETCH(QString, syllable);
    QFETCH(QString, character);
    TestDictionaryContent content;
    content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
                       {QStringLiteral("nam"), QStringLiteral("男"), QStringLiteral("man")},
                       {QStringLiteral("người"), QStringLiteral("𠊛"), QStringLiteral("person")}};
    TestDictionary dict(content);
    QVERIFY(dict.ok());
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    Session session(db, std::make_unique<OfficeBridge>(m_office.connection()));
    VietHanWindow* window = openWindow(session);
    QVERIFY(window);
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("TextBox1"));
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, syllable, Qt::NoModifier);
    QSignalSpy sent(&session.sender(), &DocumentSender::sent);
    QTest::keyClick(box, Qt::Key_F1);
    // The window does not wait for the office; the reading is selected at once.
    QCOMPARE(box->selectedText(), syllable);
    QVERIFY(sent.wait(5000));
    QVERIFY(sent.first().at(1).value<SendResult>().ok());

    QCOMPARE(m_office.documentText(), QStringLiteral("ABC") + character + QStringLiteral("DE"));
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC") + character);
    QCOMPARE(m_office.selectedText(), QString());
    QCOMPARE(m_office.characterProperty(3, QStringLiteral("CharFontNameAsian")),
             QStringLiteral("HanaMinB"));
    QCOMPARE(box->selectedText(), syllable);
}

// Quick typing: characters, punctuation, a space and a new paragraph reach the
// document in the order typed, the punctuation in the document's own font.
void WriterTest::quickTypingWritesALine() {
    TestDictionaryContent content;
    content.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
                       {QStringLiteral("người"), QStringLiteral("𠊛"), QStringLiteral("person")}};
    TestDictionary dict(content);
    QVERIFY(dict.ok());
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    Session session(db, std::make_unique<OfficeBridge>(m_office.connection()));
    session.options().setConvention(spelling::InputConvention::Off);
    VietHanWindow* window = openWindow(session);
    QVERIFY(window);
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("TextBox1"));
    QSignalSpy sent(&session.sender(), &DocumentSender::sent);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("người"), {});
    QTest::keyClick(box, Qt::Key_Comma);
    QTest::keyClick(box, Qt::Key_Space);
    QTest::keyClicks(box, QStringLiteral("nam"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Period);
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 6, 10000);
    for (const QList<QVariant>& one : std::as_const(sent))
        QVERIFY(one.at(1).value<SendResult>().ok());

    // A new paragraph, not a character: the text's paragraphs are joined by '\n'.
    QCOMPARE(m_office.documentText(), QStringLiteral("ABC𠊛, 南.\nDE"));
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC𠊛, 南.\n"));
    QCOMPARE(m_office.selectedText(), QString());
}

// A whole line over the bundled dictionary: typed, its third syllable fixed
// with F2 without retyping, sent with Enter; the document gets the line with
// the fix, and one Undo takes all of it back.
void WriterTest::aLineGoesInOneUndoStep() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(PELINART_BUNDLED_DICTIONARY, dir.filePath("zor.dat")));
    store::DictionaryDb db(dir.filePath("zor.dat"), secrets::BuiltinPassword::value());
    Session session(db, std::make_unique<OfficeBridge>(m_office.connection()));
    session.ranking().setIndexFiles({PELINART_BUNDLED_INDEX});
    session.options().setConvention(spelling::InputConvention::Off);
    VietHanWindow* window = openWindow(session);
    QVERIFY(window);
    auto& controller = dynamic_cast<VietHanController&>(window->controller());
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("TextBox1"));
    const QString typed = QStringLiteral("trăm năm trong cõi người ta");
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, typed, {});
    QVERIFY(controller.inLine());
    const QString before = controller.line()->converted;
    QCOMPARE(before.toUcs4().size(), 6);

    // Into "trong" with the cursor: its characters fill the slots.
    box->setCursorPosition(int(typed.indexOf(QStringLiteral("trong"))) + 2);
    QCOMPARE(controller.focusedSyllable(), std::size_t(2));
    const QString second = window->candidates().caption(1);
    QVERIFY(!second.isEmpty());
    QVERIFY(second != window->candidates().caption(0));
    QSignalSpy sent(&session.sender(), &DocumentSender::sent);
    QTest::keyClick(box, Qt::Key_F2);
    QCOMPARE(box->text(), typed);
    QCOMPARE(window->candidates().caption(0), second);
    const QString fixed = controller.line()->converted;
    QCOMPARE(fixed.toUcs4().at(2), second.toUcs4().at(0));
    QCOMPARE(sent.size(), 0);

    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(sent.wait(5000));
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().at(1).value<SendResult>().ok());
    QCOMPARE(m_office.documentText(), QStringLiteral("ABC") + fixed + QStringLiteral("DE"));
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC") + fixed);
    QCOMPARE(box->selectedText(), typed);
    QVERIFY2(m_office.undo(), qPrintable(m_office.lastError()));
    QCOMPARE(m_office.documentText(), QStringLiteral("ABCDE"));
}

QTEST_MAIN(WriterTest)
#include "test_writer.moc"
