// The texts in the user's language: the windows started under the locale the
// test runs in (CTest runs it once Vietnamese, once German, which has no
// translation and shows English), a handful of texts per window in each
// language, Qt's standard texts included; the board's "Language" menu
// switching every open window at once, and its choice overriding the locale
// in the next run (the settings in a temporary folder); the tools' --help
// following the locale; the help pages in both languages, linked both ways.
#include "app/windowset.h"
#include "bridge/recordingbridge.h"
#include "i18n/language.h"
#include "shell/helplauncher.h"
#include "shell/languagesetting.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"
#include "windows/board.h"
#include "windows/editorwindow.h"
#include "windows/toolbar.h"
#include "windows/viethanwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTranslator>
#include <QtTest>
#include <set>

namespace {

using i18n::Language;

// Answers nothing; remembers what Qt's own classes asked for that no
// translation installed after it answered.
class UnansweredTexts : public QTranslator {
public:
    // Qt asks translators from the most recently installed back to the first. This one is
    // installed first, so it is only asked after every later translation has returned nothing.
    // Only contexts beginning with 'Q', i.e. Qt's own classes, with a non-empty source text are
    // recorded. Returning an empty string leaves the text untranslated.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // The layout direction is asked for at each change of translations;
        // it is no text, and left to right either way.
        if (context && context[0] == 'Q' && sourceText && sourceText[0] &&
            qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") != 0)
            asked.insert(QStringLiteral("%1: %2").arg(QLatin1String(context),
                                                      QString::fromUtf8(sourceText)));
        return QString();
    }
    bool isEmpty() const override { return false; }
    // Mutable because translate is const. A set collapses repeated questions and keeps the failure
    // listing sorted.
    mutable std::set<QString> asked;
};

// A single entry, "nam" → 南. It backs the session's DictionaryDb and the lookup tool's
// --dictionary, where "xyz" is not found.
TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    return c;
}

// A missing child aborts the whole run with qFatal rather than failing one row, since a wrong
// object name is a broken test and not a wrong translation.
template <typename T> T* child(QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// One text of a window in both languages.
struct Text {
    WindowKind window;
    QString objectName; // empty: the window's title
    // Title reads the window's title; ToolTip reads the named child's tooltip; Caption reads the
    // text of a label or, failing that, of a button.
    enum What { Title, Caption, ToolTip } what;
    QString english, vietnamese;
};

// Built once. A row of windowsSpeakTheLanguage carries only an index into this list, so the order
// of the list fixes the row numbers.
const std::vector<Text>& texts() {
    static const std::vector<Text> all{
        {WindowKind::Board, QStringLiteral("CommandButton1"), Text::ToolTip,
         QStringLiteral("Viet-to-Han dictionary"), QStringLiteral("Từ điển Việt – Hán")},
        {WindowKind::Board, QStringLiteral("CommandButton2"), Text::ToolTip,
         QStringLiteral("Han-to-Viet dictionary"), QStringLiteral("Từ điển Hán – Việt")},
        {WindowKind::VietHan, QString(), Text::Title, QStringLiteral("Pelinart – Viet → Han"),
         QStringLiteral("Pelinart – Việt → Hán")},
        {WindowKind::VietHan, QStringLiteral("Command2"), Text::Caption, QStringLiteral("Switch"),
         QStringLiteral("Đổi")},
        {WindowKind::VietHan, QStringLiteral("Command1"), Text::ToolTip,
         QStringLiteral("Hide this dictionary"), QStringLiteral("Ẩn từ điển này")},
        {WindowKind::VietHan, QStringLiteral("Picture8"), Text::ToolTip,
         QStringLiteral("Paste to Word"), QStringLiteral("Dán vào văn bản")},
        {WindowKind::VietHan, QStringLiteral("Picture12"), Text::ToolTip,
         QStringLiteral("Convert the selection in Writer (Ctrl+Shift+C)"),
         QStringLiteral("Chuyển phần đã chọn trong Writer (Ctrl+Shift+C)")},
        {WindowKind::HanViet, QStringLiteral("Picture12"), Text::ToolTip,
         QStringLiteral("Readings above the selection in Writer (Ctrl+Shift+R); right-click to "
                        "remove them"),
         QStringLiteral("Ghi âm đọc trên đầu các chữ đã chọn trong Writer (Ctrl+Shift+R); nhấp "
                        "chuột phải để bỏ")},
        {WindowKind::HanViet, QString(), Text::Title, QStringLiteral("Pelinart – Han → Viet"),
         QStringLiteral("Pelinart – Hán → Việt")},
        {WindowKind::HanViet, QStringLiteral("CommandButton2"), Text::Caption,
         QStringLiteral("Rad"), QStringLiteral("Bộ")},
        {WindowKind::HanViet, QStringLiteral("CommandButton3"), Text::ToolTip,
         QStringLiteral("Strokes"), QStringLiteral("Số nét")},
        {WindowKind::HanViet, QStringLiteral("Picture10"), Text::ToolTip, QStringLiteral("Help"),
         QStringLiteral("Trợ giúp")},
        {WindowKind::Strokes, QString(), Text::Title, QStringLiteral("Pelinart – Strokes"),
         QStringLiteral("Pelinart – Số nét")},
        {WindowKind::Strokes, QStringLiteral("Label9"), Text::Caption, QStringLiteral("Strokes"),
         QStringLiteral("Số nét")},
        {WindowKind::Radicals, QString(), Text::Title, QStringLiteral("Pelinart – Radicals"),
         QStringLiteral("Pelinart – Bộ thủ")},
        {WindowKind::Radicals, QStringLiteral("Label8"), Text::Caption, QStringLiteral("Radical"),
         QStringLiteral("Bộ thủ")},
        {WindowKind::Radicals, QStringLiteral("CommandButton2"), Text::ToolTip,
         QStringLiteral("Han-to-Viet dictionary"), QStringLiteral("Từ điển Hán – Việt")},
        {WindowKind::Editor, QString(), Text::Title, QStringLiteral("Pelinart – Dictionary editor"),
         QStringLiteral("Pelinart – Sửa từ điển")},
        {WindowKind::Editor, QStringLiteral("Label2"), Text::Caption, QStringLiteral("Viet"),
         QStringLiteral("Việt")},
        {WindowKind::Editor, QStringLiteral("Label7"), Text::Caption, QStringLiteral("Han"),
         QStringLiteral("Hán")},
        {WindowKind::Editor, QStringLiteral("Label8"), Text::Caption, QStringLiteral("Nghia"),
         QStringLiteral("Nghĩa")},
        {WindowKind::Editor, QStringLiteral("CommandButton2"), Text::Caption,
         QStringLiteral("Delete"), QStringLiteral("Xoá")},
        {WindowKind::Editor, QStringLiteral("CommandButton5"), Text::ToolTip,
         QStringLiteral("Take the selection from the document"),
         QStringLiteral("Lấy đoạn đang chọn trong văn bản")},
        {WindowKind::About, QStringLiteral("Label2"), Text::Caption,
         QStringLiteral("Writing Vietnamese with Han and Nôm"),
         QStringLiteral("Viết tiếng Việt bằng chữ Hán và chữ Nôm")},
    };
    return all;
}

// A Caption child that is neither a QLabel nor a QAbstractButton ends the run through child's
// qFatal.
QString shown(QWidget* window, const Text& text) {
    if (text.what == Text::Title)
        return window->windowTitle();
    QWidget* w = child<QWidget>(window, text.objectName);
    if (text.what == Text::ToolTip)
        return w->toolTip();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return child<QAbstractButton>(window, text.objectName)->text();
}

// The entries of the board's context menu, read while it is open.
QStringList boardMenu(Board* board, const QString& submenu = QString()) {
    QStringList entries;
    QTimer::singleShot(0, board, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // A submenu is read only when one is named and an entry's menu has that objectName;
        // otherwise the top menu is read. Closing the top menu also dismisses the submenu.
        QMenu* read = menu;
        for (QAction* action : menu->actions()) {
            if (action->menu() && action->menu()->objectName() == submenu && !submenu.isEmpty())
                read = action->menu();
        }
        for (QAction* action : read->actions())
            entries << action->text();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            board->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(board, &event);
    return entries;
}

// Triggers one entry of the board's "Language" submenu.
void chooseInBoardMenu(Board* board, Language language) {
    // Same timer trick as boardMenu. The action is looked up by objectName "language-" plus the
    // language's key anywhere under the menu, and the menu is closed before the action fires. If
    // no such action exists, nothing is chosen.
    QTimer::singleShot(0, board, [language] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        auto* choice =
            menu->findChild<QAction*>(QStringLiteral("language-") + i18n::languageKey(language));
        menu->close();
        if (choice)
            choice->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            board->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(board, &event);
    // The windows get their QEvent::LanguageChange posted.
    QCoreApplication::sendPostedEvents();
}

// `program --help` started as a new run, with the test's settings folder.
QString programHelp(const QString& configHome, const QByteArray& lang,
                    const QString& program = QStringLiteral(PELINART_PROGRAM)) {
    QProcess running;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lang));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    environment.remove(QStringLiteral("LANGUAGE"));
    running.setProcessEnvironment(environment);
    running.start(program, {QStringLiteral("--help")});
    if (!running.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(running.readAllStandardOutput());
}

} // namespace

class L10nTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void localeDecides();
    void windowsSpeakTheLanguage_data();
    void windowsSpeakTheLanguage();
    void qtStandardTexts();
    void boardMenuInTheLanguage();
    void choiceSwitchesOpenWindowsAtOnce();
    void choiceOverridesLocaleInNextRun_data();
    void choiceOverridesLocaleInNextRun();
    void noticeLineFollowsTheLanguage();
    void helpNoticeFollowsTheLanguage();
    void noQtTextLeftInEnglish();
    void helpInTheLanguage();
    void toolsHelpFollowsTheLocale_data();
    void toolsHelpFollowsTheLocale();
    void lookupSaysWhatItFoundInTheLocalesLanguage_data();
    void lookupSaysWhatItFoundInTheLocalesLanguage();
    void everyHelpPageInBothLanguages_data();
    void everyHelpPageInBothLanguages();

private:
    // Set per CTest run. Any value other than "vi" means English is expected, as in the German
    // run.
    bool expectVietnamese() const { return qgetenv("PELINART_EXPECTED_LANGUAGE") == "vi"; }
    QString expected(const Text& text) const {
        return expectVietnamese() ? text.vietnamese : text.english;
    }
    // The registry creates the window if needed. The returned pointer is the instance fetched
    // before it is shown.
    QWidget* show(WindowKind kind) {
        QWidget* w = session_->windows().instance(kind);
        session_->windows().show(kind, WindowRegistry::Mode::Modeless);
        return w;
    }

    // Used as XDG_CONFIG_HOME by this process and by the programs it starts, so the kept language
    // choice is shared with the next run.
    QTemporaryDir config_;
    TestDictionary dict_{content()};
    // Installed into QCoreApplication for the whole run and not deleted here.
    UnansweredTexts* unanswered_ = nullptr;
    std::unique_ptr<store::DictionaryDb> db_;
    std::unique_ptr<Session> session_;
    // Owned by the window registry, which deletes it when session_ is reset.
    Board* board_ = nullptr;
    RecordingBridge* bridge_ = nullptr;
};

// XDG_CONFIG_HOME and the application names are set before any QSettings use, so the settings file
// lands in config_. unanswered_ is installed before LanguageSetting::apply, so translations apply
// installs are asked ahead of it.
void L10nTest::initTestCase() {
    // The settings of this test only, in a temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("pelinart"));
    QCoreApplication::setApplicationName(QStringLiteral("pelinart"));
    unanswered_ = new UnansweredTexts;
    QCoreApplication::installTranslator(unanswered_);
    // As the program starts: the kept choice (none yet), else the locale.
    LanguageSetting::apply();

    db_ = std::make_unique<store::DictionaryDb>(dict_.path(), TestDictionary::password());
    auto bridge = std::make_unique<RecordingBridge>();
    bridge_ = bridge.get();
    session_ = std::make_unique<Session>(*db_, std::move(bridge));
    // Messages go to the log instead of a dialog, and exiting does nothing, so no step can block
    // the run or end the test process.
    session_->showMessage = [](const QString& text, const QString&) { qWarning() << text; };
    session_->exitProgram = [](int) {};
    registerWindows(*session_);
    board_ = new Board(*session_);
    addDocumentCommands(*board_, *session_);
    // The factory hands back the board built above, so the board the registry shows is the same
    // object board_ points to.
    session_->windows().setFactory(WindowKind::Board, [this] { return board_; });
}

void L10nTest::cleanupTestCase() {
    // The registry deletes its windows, the board included.
    session_.reset();
}

// Also checks the order rule: fr-FR is skipped and vi then decides, but en-US before vi means
// English. de-DE and C ask for neither language, so English is used.
void L10nTest::localeDecides() {
    QCOMPARE(LanguageSetting::load(), Language::System);
    QCOMPARE(i18n::Translations::vietnamese(), expectVietnamese());
    // The first of the user's languages that is Vietnamese or English decides.
    QVERIFY(i18n::asksForVietnamese({QStringLiteral("vi-VN")}));
    QVERIFY(i18n::asksForVietnamese({QStringLiteral("fr-FR"), QStringLiteral("vi")}));
    QVERIFY(!i18n::asksForVietnamese({QStringLiteral("en-US"), QStringLiteral("vi")}));
    QVERIFY(!i18n::asksForVietnamese({QStringLiteral("de-DE")}));
    QVERIFY(!i18n::asksForVietnamese({QStringLiteral("C")}));
}

// Each row is named by its index and English text, e.g. "0 Viet-to-Han dictionary".
void L10nTest::windowsSpeakTheLanguage_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < texts().size(); ++i) {
        const Text& t = texts()[i];
        QTest::addRow("%zu %s", i, qPrintable(t.english)) << int(i);
    }
}

void L10nTest::windowsSpeakTheLanguage() {
    QFETCH(int, index);
    const Text& text = texts()[static_cast<size_t>(index)];
    QWidget* window = show(text.window);
    QCOMPARE(shown(window, text), expected(text));
}

// section keeps the part before the tab, dropping the shortcut: "&Copy\tCtrl+C" becomes "&Copy".
// "OK" is expected unchanged in both languages.
void L10nTest::qtStandardTexts() {
    // The line edit's menu and the message box buttons: Qt's own texts.
    auto* editor = static_cast<EditorWindow*>(show(WindowKind::Editor));
    // createStandardContextMenu returns a new menu owned by the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(editor->readingField()->createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    const QStringList english{QStringLiteral("&Undo"),     QStringLiteral("&Redo"),
                              QStringLiteral("Cu&t"),      QStringLiteral("&Copy"),
                              QStringLiteral("&Paste"),    QStringLiteral("Delete"),
                              QStringLiteral("Select All")};
    const QStringList vietnamese{QStringLiteral("&Hoàn tác"),  QStringLiteral("&Làm lại"),
                                 QStringLiteral("&Cắt"),       QStringLiteral("&Sao chép"),
                                 QStringLiteral("&Dán"),       QStringLiteral("Xoá"),
                                 QStringLiteral("Chọn tất cả")};
    QCOMPARE(entries, expectVietnamese() ? vietnamese : english);
    // The meaning field's menu has the same entries.
    std::unique_ptr<QMenu> meaningMenu(editor->meaningField()->createStandardContextMenu());
    QStringList meaningEntries;
    for (QAction* action : meaningMenu->actions()) {
        if (!action->isSeparator())
            meaningEntries << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    QCOMPARE(meaningEntries, expectVietnamese() ? vietnamese : english);

    QMessageBox box(QMessageBox::Question, QStringLiteral("Pelinart"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::Cancel | QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Yes)->text(),
             expectVietnamese() ? QStringLiteral("&Có") : QStringLiteral("&Yes"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(),
             expectVietnamese() ? QStringLiteral("Huỷ") : QStringLiteral("Cancel"));
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

// The submenu list is read by objectName "languageMenu". Only "System" is translated; each
// language keeps its own name.
void L10nTest::boardMenuInTheLanguage() {
    show(WindowKind::Board);
    const QStringList entries = boardMenu(board_);
    QVERIFY(entries.contains(expectVietnamese() ? QStringLiteral("Học theo lựa chọn của tôi")
                                                : QStringLiteral("Learn from my choices")));
    QVERIFY(entries.contains(expectVietnamese() ? QStringLiteral("Ngôn ngữ")
                                                : QStringLiteral("Language")));
    QVERIFY(entries.contains(expectVietnamese()
                                 ? QStringLiteral("Chuyển phần đã chọn trong Writer")
                                 : QStringLiteral("Convert the selection in Writer")));
    // Each language by its own name, whatever is shown.
    const QStringList languages = boardMenu(board_, QStringLiteral("languageMenu"));
    QCOMPARE(languages, (QStringList{expectVietnamese() ? QStringLiteral("Theo hệ thống")
                                                        : QStringLiteral("System"),
                                     QStringLiteral("Tiếng Việt"), QStringLiteral("English")}));
}

// Every window is shown first so that each has an instance to read. Ending on System restores the
// locale's language, which the tests after this one expect.
void L10nTest::choiceSwitchesOpenWindowsAtOnce() {
    for (WindowKind kind :
         {WindowKind::Board, WindowKind::VietHan, WindowKind::HanViet, WindowKind::Strokes,
          WindowKind::Radicals, WindowKind::Editor, WindowKind::About})
        show(kind);
    // The other language first, then back to the system's.
    const Language other = expectVietnamese() ? Language::English : Language::Vietnamese;
    chooseInBoardMenu(board_, other);
    QCOMPARE(LanguageSetting::load(), other);
    QCOMPARE(i18n::Translations::vietnamese(), !expectVietnamese());
    for (const Text& text : texts()) {
        QWidget* window = session_->windows().instance(text.window);
        QCOMPARE(shown(window, text), expectVietnamese() ? text.english : text.vietnamese);
    }
    chooseInBoardMenu(board_, Language::System);
    QCOMPARE(LanguageSetting::load(), Language::System);
    for (const Text& text : texts())
        QCOMPARE(shown(session_->windows().instance(text.window), text), expected(text));
}

// The choice travels as an int and is turned back into a Language. Rows cover an explicit choice
// winning over the locale, and System following the locale; German has no translation, so it means
// English.
void L10nTest::choiceOverridesLocaleInNextRun_data() {
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("vietnamese");
    QTest::newRow("English over a Vietnamese locale")
        << QByteArray("vi_VN.UTF-8") << int(Language::English) << false;
    QTest::newRow("Vietnamese over a German locale")
        << QByteArray("de_DE.UTF-8") << int(Language::Vietnamese) << true;
    QTest::newRow("the system's: Vietnamese locale")
        << QByteArray("vi_VN.UTF-8") << int(Language::System) << true;
    QTest::newRow("the system's: German locale")
        << QByteArray("de_DE.UTF-8") << int(Language::System) << false;
}

void L10nTest::choiceOverridesLocaleInNextRun() {
    QFETCH(QByteArray, lang);
    QFETCH(int, choice);
    QFETCH(bool, vietnamese);
    // The choice is saved in config_'s settings file, which the separate process started by
    // programHelp then reads.
    chooseInBoardMenu(board_, Language(choice));
    // Kept in the settings file of this test's own folder.
    QVERIFY(QFileInfo::exists(config_.filePath(QStringLiteral("pelinart/pelinart.conf"))));
    const QString help = programHelp(config_.path(), lang);
    QVERIFY2(help.contains(vietnamese ? QStringLiteral("Cách dùng:") : QStringLiteral("Usage:")),
             qPrintable(help));
    QVERIFY2(help.contains(vietnamese ? QStringLiteral("Từ điển đang dùng:")
                                      : QStringLiteral("Dictionary in use:")),
             qPrintable(help));
    // The commands a desktop shortcut calls.
    QVERIFY2(help.contains(QStringLiteral("--convert-selection")) &&
                 help.contains(QStringLiteral("--readings-above")),
             qPrintable(help));
    // Back to System so that the next row, and the tests that follow, start from the locale.
    chooseInBoardMenu(board_, Language::System);
}

void L10nTest::noticeLineFollowsTheLanguage() {
    auto* window = static_cast<VietHanWindow*>(show(WindowKind::VietHan));
    // With the bridge unavailable the send fails, which puts the "not reachable" notice on the
    // line. sent.wait() waits at most QSignalSpy's default of 5 s.
    bridge_->setAvailable(false);
    QSignalSpy sent(&session_->sender(), &DocumentSender::sent);
    session_->sender().send(QStringLiteral("南"), DocumentSender::Leave::CaretAfter);
    QVERIFY(sent.wait());
    const QString english = QStringLiteral("Writer is not reachable");
    const QString vietnamese = QStringLiteral("Không kết nối được Writer");
    QVERIFY2(window->noticeLine()->text().startsWith(expectVietnamese() ? vietnamese : english),
             qPrintable(window->noticeLine()->text()));
    // The same notice must be said again in the newly chosen language without another send.
    chooseInBoardMenu(board_, expectVietnamese() ? Language::English : Language::Vietnamese);
    QVERIFY2(window->noticeLine()->text().startsWith(expectVietnamese() ? english : vietnamese),
             qPrintable(window->noticeLine()->text()));
    chooseInBoardMenu(board_, Language::System);
    // The bridge is made available again for the following tests.
    bridge_->setAvailable(true);
}

// The line that says the help pages are missing is said again in the new
// language, and goes once the help can be shown.
void L10nTest::helpNoticeFollowsTheLanguage() {
    // A successful send first clears the notice line. programDir is then pointed at an empty
    // temporary folder so that the help pages are missing. The opener is stubbed and reports no
    // opener present.
    auto* window = static_cast<VietHanWindow*>(show(WindowKind::VietHan));
    // A send that arrives leaves the line to the help.
    QSignalSpy sent(&session_->sender(), &DocumentSender::sent);
    session_->sender().send(QStringLiteral("南"), DocumentSender::Leave::CaretAfter);
    QVERIFY(sent.wait());
    HelpLauncher& launcher = HelpLauncher::of(*session_);
    const QString installed = launcher.programDir;
    QTemporaryDir empty;
    launcher.programDir = empty.path();
    launcher.opener = [](const QUrl&) { return true; };
    launcher.openerPresent = [] { return false; };
    auto* toolbar = window->findChild<Toolbar*>();
    QVERIFY(toolbar);
    toolbar->showHelp();
    const QString english = QStringLiteral("The help pages are missing");
    const QString vietnamese = QStringLiteral("Thiếu các trang trợ giúp");
    QVERIFY2(window->noticeLine()->text().startsWith(expectVietnamese() ? vietnamese : english),
             qPrintable(window->noticeLine()->text()));
    chooseInBoardMenu(board_, expectVietnamese() ? Language::English : Language::Vietnamese);
    QVERIFY2(window->noticeLine()->text().startsWith(expectVietnamese() ? english : vietnamese),
             qPrintable(window->noticeLine()->text()));
    chooseInBoardMenu(board_, Language::System);
    // The pages there again: shown in the program's own window, the line gone.
    launcher.programDir = installed;
    toolbar->showHelp();
    QVERIFY(window->noticeLine()->text().isEmpty());
    QWidget* help = session_->windows().existing(WindowKind::Help);
    QVERIFY(help && help->isVisible());
    help->hide();
}

// QtTest runs slots in declaration order, so this runs after the tests above have opened every
// window and Qt's standard dialogs and menus.
void L10nTest::noQtTextLeftInEnglish() {
    if (!expectVietnamese())
        QSKIP("only the Vietnamese run has translations to miss");
    // Everything the tests above opened, in Vietnamese, asked nothing of Qt
    // that our translations left unanswered.
    QStringList missed;
    for (const QString& text : unanswered_->asked)
        missed << text;
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QLatin1Char('\n'))));
}

// helpCandidates only builds paths, so /opt/pelinart never has to exist. In the Vietnamese run,
// help/vi/index.html is tried first.
void L10nTest::helpInTheLanguage() {
    const QString programDir = QStringLiteral("/opt/pelinart");
    QCOMPARE(HelpLauncher::helpCandidates(programDir).constFirst(),
             expectVietnamese() ? QStringLiteral("/opt/pelinart/help/vi/index.html")
                                : QStringLiteral("/opt/pelinart/help/index.html"));
    // The English pages stay the last resort.
    QVERIFY(HelpLauncher::helpCandidates(programDir)
                .contains(QStringLiteral("/opt/pelinart/help/index.html")));
}

// Each row names the tool, the locale and a text its --help output must contain; German shows
// English.
void L10nTest::toolsHelpFollowsTheLocale_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("expected");
    const QString dict = QStringLiteral(PELINART_DICT_TOOL);
    const QString lookup = QStringLiteral(PELINART_LOOKUP_TOOL);
    QTest::newRow("pelinart-dict, Vietnamese")
        << dict << QByteArray("vi_VN.UTF-8") << QStringLiteral("Mã thoát: 0 xong");
    QTest::newRow("pelinart-dict, German")
        << dict << QByteArray("de_DE.UTF-8") << QStringLiteral("Exit status: 0 done");
    QTest::newRow("pelinart-lookup, Vietnamese")
        << lookup << QByteArray("vi_VN.UTF-8") << QStringLiteral("Tra một âm đọc tiếng Việt");
    QTest::newRow("pelinart-lookup, German")
        << lookup << QByteArray("de_DE.UTF-8") << QStringLiteral("Looks a Vietnamese reading");
}

// tooLong is 65 characters, one past the 64-character limit. Exit code 1 means not found and 2
// means too long.
void L10nTest::lookupSaysWhatItFoundInTheLocalesLanguage_data() {
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on standard output or error
    const QString tooLong(65, QLatin1Char('a'));
    QTest::newRow("not found, Vietnamese")
        << QByteArray("vi_VN.UTF-8") << "xyz" << 1 << "xyz: không có trong từ điển";
    QTest::newRow("not found, German")
        << QByteArray("de_DE.UTF-8") << "xyz" << 1 << "xyz: not in the dictionary";
    QTest::newRow("too long, Vietnamese")
        << QByteArray("vi_VN.UTF-8") << tooLong << 2 << "văn bản dài hơn 64 ký tự";
    QTest::newRow("too long, German")
        << QByteArray("de_DE.UTF-8") << tooLong << 2 << "the text is longer than 64 characters";
}

// What pelinart-lookup tells the user (nothing found, a text too long) is in
// the locale's language; the rows it finds are the dictionary's.
void L10nTest::lookupSaysWhatItFoundInTheLocalesLanguage() {
    QFETCH(QByteArray, lang);
    QFETCH(QString, text);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QProcess lookup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lang));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    environment.remove(QStringLiteral("LANGUAGE"));
    lookup.setProcessEnvironment(environment);
    lookup.start(QStringLiteral(PELINART_LOOKUP_TOOL),
                 {QStringLiteral("--dictionary"), dict_.path(), text});
    QVERIFY(lookup.waitForFinished(60000));
    // The message may go to either stream, so both are searched together.
    const QString output = QString::fromUtf8(lookup.readAllStandardOutput()) +
                           QString::fromUtf8(lookup.readAllStandardError());
    QCOMPARE(lookup.exitCode(), exitCode);
    QVERIFY2(output.contains(said), qPrintable(output));
}

void L10nTest::toolsHelpFollowsTheLocale() {
    QFETCH(QString, tool);
    QFETCH(QByteArray, lang);
    QFETCH(QString, expected);
    const QString help = programHelp(config_.path(), lang, tool);
    QVERIFY2(help.contains(expected), qPrintable(help));
}

// One row per .html file in the help sources; its Vietnamese counterpart has the same name under
// vi/.
void L10nTest::everyHelpPageInBothLanguages_data() {
    QTest::addColumn<QString>("page");
    const QDir help(QStringLiteral(PELINART_HELP_SOURCE));
    for (const QString& page : help.entryList({QStringLiteral("*.html")}, QDir::Files))
        QTest::newRow(qPrintable(page)) << page;
}

void L10nTest::everyHelpPageInBothLanguages() {
    QFETCH(QString, page);
    const QDir help(QStringLiteral(PELINART_HELP_SOURCE));
    // An unreadable file gives an empty string. For the Vietnamese page this fails with "no
    // Vietnamese page"; for the English page it fails the link check.
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString english = read(help.filePath(page));
    const QString vietnamese = read(help.filePath(QStringLiteral("vi/") + page));
    QVERIFY2(!vietnamese.isEmpty(), "no Vietnamese page");
    // Each links to the other.
    QVERIFY(english.contains(QStringLiteral("href=\"vi/%1\"").arg(page)));
    QVERIFY(vietnamese.contains(QStringLiteral("href=\"../%1\"").arg(page)));
    QVERIFY(vietnamese.contains(QStringLiteral("<html lang=\"vi\">")));
}

QTEST_MAIN(L10nTest)
#include "test_l10n.moc"
