// The editor window offscreen, on a real dictionary file and the recording
// bridge: the double open on activation, Add and Delete with their messages,
// the fill buttons, the font, Hide, dragging, and its keys.
#include "bridge/bridgequeue.h"
#include "bridge/recordingbridge.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "store/dictionaryeditor.h"
#include "tests/common/countingstore.h"
#include "tests/common/hanofreading.h"
#include "tests/common/showwindow.h"
#include "tests/common/testdictionary.h"
#include "tests/editor/dictionaryfile.h"
#include "windows/editorwindow.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A store whose open fails from a given attempt on, to reach the editor's
// second message.
class FailingOpenStore : public CountingStore {
public:
    using CountingStore::CountingStore;
    int failFrom = 0; // 0: never
    store::OpenResult openDictionary() override {
        const store::OpenResult real = CountingStore::openDictionary();
        if (failFrom > 0 && opens >= failFrom)
            return {false, QStringLiteral("unexpected error"), QStringLiteral("test")};
        return real;
    }
};

TestDictionaryContent editorContent() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
                 {QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("second meaning")},
                 {QStringLiteral("nam"), QStringLiteral("男"), QStringLiteral("man")}};
    return c;
}

struct Fixture {
    explicit Fixture(const QString& path = QString())
        : db(path.isEmpty() ? dict.path() : path, TestDictionary::password()), counting(db),
          session(counting, std::unique_ptr<WordBridge>(&bridge)) {
        session.showMessage = [this](const QString& text, const QString& detail) {
            messages << text;
            details << detail;
        };
        session.exitProgram = [this](int code) { exitCode = code; };
        // The order the dictionary lists them in, as the windows were first made.
        session.options().setCandidateOrder(lookup::CandidateOrder::ByCode);
        session.windows().setFactory(WindowKind::Editor,
                                     [this] { return new EditorWindow(session); });
    }
    EditorWindow* editor() { return showActive<EditorWindow>(session, WindowKind::Editor); }
    QStringList entries() {
        QStringList rows;
        db.forEachEntry([&](const store::DictEntry& e) {
            rows << e.viet + QLatin1Char('|') + e.han + QLatin1Char('|') + e.nghia;
        });
        return rows;
    }

    TestDictionary dict{editorContent()};
    store::DictionaryDb db;
    FailingOpenStore counting;
    RecordingBridge& bridge = *new RecordingBridge; // the session's queue owns it
    Session session;
    QStringList messages;
    QStringList details;
    int exitCode = -1;
};

template <typename T> T* child(QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning() << "no control" << name;
    return found;
}

void click(QWidget* window, const QString& button) {
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

void fillFields(QWidget* window, const QString& viet, const QString& han, const QString& nghia) {
    child<QLineEdit>(window, QStringLiteral("TextBox3"))->setText(viet);
    child<QLineEdit>(window, QStringLiteral("TextBox4"))->setText(han);
    child<QPlainTextEdit>(window, QStringLiteral("TextBox5"))->setPlainText(nghia);
}

QStringList fields(QWidget* window) {
    return {child<QLineEdit>(window, QStringLiteral("TextBox3"))->text(),
            child<QLineEdit>(window, QStringLiteral("TextBox4"))->text(),
            child<QPlainTextEdit>(window, QStringLiteral("TextBox5"))->toPlainText()};
}

void mouseOn(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
             Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class EditorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void designedLayout();
    void activationOpensTwiceThenFocusesTheReading();
    void failedOpenEndsTheProgram_data();
    void failedOpenEndsTheProgram();
    void addStoresTheFieldsAndClearsThem();
    void deleteSaysCompletedAlsoWhenNothingMatched();
    void failedChangeKeepsTheFields_data();
    void failedChangeKeepsTheFields();
    void emptyReadingOrCharacterKeepsTheFields_data();
    void emptyReadingOrCharacterKeepsTheFields();
    void fillButtonsPasteTheSelectionAtTheCaret_data();
    void fillButtonsPasteTheSelectionAtTheCaret();
    void fontAppliesToTheThreeFields();
    void hideEndsTheModalShowingAndKeepsTheTexts();
    void dragsByTheBackground();
    void shiftEnterIsALineBreakHere();
};

void EditorWindowTest::designedLayout() {
    Fixture f;
    EditorWindow* w = f.editor();
    QCOMPARE(w->objectName(), QStringLiteral("edit"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Pelinart – Dictionary editor"));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w->size(), QSize(318, 270)); // 4770 x 4050 twips
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("TextBox3"))->geometry(), QRect(8, 16, 107, 41));
    QCOMPARE(child<QPlainTextEdit>(w, QStringLiteral("TextBox5"))->geometry(),
             QRect(6, 92, 281, 129));
    for (const QString& name :
         {QStringLiteral("TextBox3"), QStringLiteral("TextBox4"), QStringLiteral("TextBox5")}) {
        QWidget* field = child<QWidget>(w, name);
        QCOMPARE(field->palette().color(QPalette::Base), QColor(255, 255, 192));
        QCOMPARE(field->font().family(), QStringLiteral("Arial Unicode MS"));
        QCOMPARE(field->font().pointSizeF(), 18.0);
    }
    const QStringList captions{"Add", "Delete", "Font", "Hide"};
    const QStringList names{"CommandButton1", "CommandButton2", "CommandButton4", "CommandButton7"};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(child<QPushButton>(w, names[i])->text(), captions[i]);
    // Every caption fits its button.
    for (QPushButton* button : w->findChildren<QPushButton*>())
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
                 qPrintable(button->objectName()));
}

void EditorWindowTest::activationOpensTwiceThenFocusesTheReading() {
    Fixture f;
    EditorWindow* w = f.editor();
    QCOMPARE(f.counting.opens, 2);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, QStringLiteral("TextBox3")));
    QCOMPARE(f.messages, QStringList());
}

void EditorWindowTest::failedOpenEndsTheProgram_data() {
    QTest::addColumn<bool>("fileMissing");
    QTest::addColumn<int>("failFrom");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("first open: file missing")
        << true << 0 << QStringList{"unexpected error", "Disconnected"};
    QTest::newRow("second open") << false << 2 << QStringList{"unexpected error", "Halt"};
}

void EditorWindowTest::failedOpenEndsTheProgram() {
    QFETCH(bool, fileMissing);
    QFETCH(int, failFrom);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("zor.dat"));
    Fixture f(fileMissing ? missing : QString());
    f.counting.failFrom = failFrom;
    f.editor();
    QTRY_COMPARE(f.exitCode, 1);
    QCOMPARE(f.messages, messages);
    QVERIFY(!QFileInfo::exists(missing));
}

void EditorWindowTest::addStoresTheFieldsAndClearsThem() {
    Fixture f;
    EditorWindow* w = f.editor();
    fillFields(w, QStringLiteral("người"), QStringLiteral("𠊛"), QStringLiteral("it's a person"));
    QWidget* reading = child<QLineEdit>(w, QStringLiteral("TextBox3"));
    child<QPlainTextEdit>(w, QStringLiteral("TextBox5"))->setFocus();
    click(w, QStringLiteral("CommandButton1"));

    QCOMPARE(f.messages, QStringList{QStringLiteral("Completed")});
    QCOMPARE(fields(w), (QStringList{QString(), QString(), QString()}));
    QCOMPARE(QApplication::focusWidget(), reading);
    QCOMPARE(f.entries().last(), QStringLiteral("người|𠊛|it's a person"));
    QCOMPARE(hanOfReading(f.db, QStringLiteral("người")), QStringList{QStringLiteral("𠊛")});
}

void EditorWindowTest::deleteSaysCompletedAlsoWhenNothingMatched() {
    Fixture f;
    EditorWindow* w = f.editor();
    fillFields(w, QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("ignored"));
    click(w, QStringLiteral("CommandButton2"));
    QCOMPARE(f.entries(), QStringList{QStringLiteral("nam|男|man")});
    QCOMPARE(fields(w), (QStringList{QString(), QString(), QString()}));

    fillFields(w, QStringLiteral("nam"), QStringLiteral("北"), QString());
    click(w, QStringLiteral("CommandButton2"));
    QCOMPARE(f.messages, (QStringList{QStringLiteral("Completed"), QStringLiteral("Completed")}));
    QCOMPARE(f.entries(), QStringList{QStringLiteral("nam|男|man")});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, QStringLiteral("TextBox3")));
}

void EditorWindowTest::failedChangeKeepsTheFields_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Add") << "CommandButton1"
                         << "The entry was not added.";
    QTest::newRow("Delete") << "CommandButton2"
                            << "The entries were not deleted.";
}

void EditorWindowTest::failedChangeKeepsTheFields() {
    QFETCH(QString, button);
    QFETCH(QString, message);
    Fixture f;
    QVERIFY(editortest::refuseChanges(f.dict.path()));
    EditorWindow* w = f.editor();
    const QStringList before = f.entries();
    fillFields(w, QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south"));
    click(w, button);

    QCOMPARE(f.messages, QStringList{message});
    QCOMPARE(f.details, QStringList{QStringLiteral("The dictionary refused the entry.")});
    QCOMPARE(fields(w),
             (QStringList{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}));
    QCOMPARE(f.entries(), before);
}

void EditorWindowTest::emptyReadingOrCharacterKeepsTheFields_data() {
    QTest::addColumn<QString>("viet");
    QTest::addColumn<QString>("han");
    QTest::addColumn<QString>("detail");
    QTest::newRow("no reading") << "  "
                                << "南" << store::DictionaryEditor::noReadingDetail();
    QTest::newRow("no character") << "nam"
                                  << "" << store::DictionaryEditor::noCharacterDetail();
}

void EditorWindowTest::emptyReadingOrCharacterKeepsTheFields() {
    QFETCH(QString, viet);
    QFETCH(QString, han);
    QFETCH(QString, detail);
    Fixture f;
    EditorWindow* w = f.editor();
    const QStringList before = f.entries();
    fillFields(w, viet, han, QStringLiteral("south"));
    click(w, QStringLiteral("CommandButton1"));

    QCOMPARE(f.messages, QStringList{QStringLiteral("The entry was not added.")});
    QCOMPARE(f.details, QStringList{detail});
    QCOMPARE(fields(w), (QStringList{viet, han, QStringLiteral("south")}));
    QCOMPARE(f.entries(), before);
}

void EditorWindowTest::fillButtonsPasteTheSelectionAtTheCaret_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength"); // 0: a caret
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("after");
    // The word processor's selection is "𠊛"; the clipboard held "cũ" before.
    QTest::newRow("reading, at the caret") << "CommandButton5"
                                           << "TextBox3"
                                           << "ab" << 1 << 0 << true << "a𠊛b";
    QTest::newRow("character, replacing its selection") << "CommandButton3"
                                                        << "TextBox4"
                                                        << "南北" << 1 << 1 << true << "南𠊛";
    QTest::newRow("meaning, keeping the other lines")
        << "CommandButton6"
        << "TextBox5"
        << "one\ntwo" << 4 << 0 << true << "one\n𠊛two";
    QTest::newRow("word processor unreachable: the clipboard as it was")
        << "CommandButton5"
        << "TextBox3"
        << "ab" << 2 << 0 << false << "abcũ";
}

void EditorWindowTest::fillButtonsPasteTheSelectionAtTheCaret() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(bool, reachable);
    QFETCH(QString, after);
    Fixture f;
    EditorWindow* w = f.editor();
    QGuiApplication::clipboard()->setText(QStringLiteral("cũ"));
    f.bridge.setSelection(QStringLiteral("𠊛"));
    f.bridge.setAvailable(reachable);
    f.bridge.clearCalls();

    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(child<QWidget>(w, field))) {
        line->setText(before);
        line->setSelection(selectionStart, selectionLength);
        if (selectionLength == 0)
            line->setCursorPosition(selectionStart);
        click(w, button);
        // Pasted once the word processor has answered.
        QTRY_COMPARE(f.bridge.calls().size(), 1);
        QTRY_COMPARE(line->text(), after);
        text = line->text();
    } else {
        auto* box = child<QPlainTextEdit>(w, field);
        box->setPlainText(before);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(selectionStart);
        cursor.setPosition(selectionStart + selectionLength, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        click(w, button);
        QTRY_COMPARE(f.bridge.calls().size(), 1);
        QTRY_COMPARE(box->toPlainText(), after);
        text = box->toPlainText();
    }
    QCOMPARE(text, after);
    QCOMPARE(f.bridge.calls(), QStringList{reachable ? QStringLiteral("copySelection")
                                                     : QStringLiteral("failed:copySelection")});
    QCOMPARE(f.messages, QStringList());
}

void EditorWindowTest::fontAppliesToTheThreeFields() {
    Fixture f;
    EditorWindow* w = f.editor();
    std::optional<QFont> answer; // the dialog cancelled
    QFont offered;
    w->chooseFont = [&](const QFont& current, QWidget*) {
        offered = current;
        return answer;
    };
    click(w, QStringLiteral("CommandButton4"));
    QCOMPARE(offered.family(), QStringLiteral("Arial Unicode MS"));
    for (const QString& name :
         {QStringLiteral("TextBox3"), QStringLiteral("TextBox4"), QStringLiteral("TextBox5")})
        QCOMPARE(child<QWidget>(w, name)->font().pointSizeF(), 18.0);

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(12);
    answer = chosen;
    click(w, QStringLiteral("CommandButton4"));
    for (const QString& name :
         {QStringLiteral("TextBox3"), QStringLiteral("TextBox4"), QStringLiteral("TextBox5")}) {
        const QFont font = child<QWidget>(w, name)->font();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pointSizeF(), 12.0);
        QVERIFY(font.families().size() > 1); // Nôm still has its fallback fonts
    }
}

void EditorWindowTest::hideEndsTheModalShowingAndKeepsTheTexts() {
    Fixture f;
    auto* w = f.session.windows().instanceAs<EditorWindow>(WindowKind::Editor);
    bool shownModal = false;
    QTimer::singleShot(0, w, [&] {
        QVERIFY(QTest::qWaitForWindowActive(w));
        shownModal = w->isModal();
        fillFields(w, QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("kept"));
        click(w, QStringLiteral("CommandButton7"));
    });
    f.session.windows().show(WindowKind::Editor, WindowRegistry::Mode::Modal);
    QVERIFY(shownModal);
    QVERIFY(!w->isVisible());

    // The window that opened the editor is active again meanwhile.
    QWidget opener;
    opener.show();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    f.editor();
    QCOMPARE(fields(w),
             (QStringList{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("kept")}));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, QStringLiteral("TextBox3")));
    QCOMPARE(f.counting.opens, 4); // twice on each activation
}

void EditorWindowTest::dragsByTheBackground() {
    Fixture f;
    EditorWindow* w = f.editor();
    QWidget* background = child<QWidget>(w, QStringLiteral("design"));
    const QPoint start = w->pos();
    mouseOn(background, QEvent::MouseButtonPress, QPoint(5, 80), Qt::LeftButton, Qt::LeftButton);
    mouseOn(background, QEvent::MouseMove, QPoint(25, 90), Qt::NoButton, Qt::LeftButton);
    mouseOn(background, QEvent::MouseButtonRelease, QPoint(25, 90), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w->pos(), start + QPoint(20, 10));
}

void EditorWindowTest::shiftEnterIsALineBreakHere() {
    Fixture f;
    EditorWindow* w = f.editor();
    auto* meaning = child<QPlainTextEdit>(w, QStringLiteral("TextBox5"));
    meaning->setFocus();
    QTest::keyClicks(meaning, QStringLiteral("one"));
    QTest::keyClick(meaning, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(meaning, QStringLiteral("two"));
    QCOMPARE(meaning->toPlainText(), QStringLiteral("one\ntwo"));
    QCOMPARE(f.session.bridge().pendingCount(), 0);
    QCOMPARE(f.bridge.calls(), QStringList());
}

QTEST_MAIN(EditorWindowTest)
#include "test_editorwindow.moc"
