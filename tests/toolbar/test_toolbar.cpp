// The toolbar of the dictionary windows, offscreen on a window that carries
// it as they do: the hover bands, highlight without repainting, the focus
// rules of the two windows, the six click actions with the recording bridge,
// the About window and the help pages.
#include "app/windowset.h"
#include "bridge/bridgequeue.h"
#include "bridge/recordingbridge.h"
#include "shell/helplauncher.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"
#include "tests/toolbar/toolbarhost.h"
#include "windows/aboutwindow.h"
#include "windows/editorwindow.h"
#include "windows/helpwindow.h"
#include "windows/toolbar.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QValidator>
#include <QtTest>

namespace {

const QStringList iconNames{"Picture5", "Picture7",  "Picture8",
                            "Picture9", "Picture10", "Picture11"};

TestDictionaryContent toolbarContent() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
                 {QStringLiteral("nam"), QStringLiteral("男"), QStringLiteral("man")},
                 {QStringLiteral("người"), QStringLiteral("𠊛"), QStringLiteral("person")}};
    return c;
}

struct Fixture {
    explicit Fixture(Toolbar::Host kind = Toolbar::Host::VietHan, bool withHost = true)
        : db(dict.path(), TestDictionary::password()),
          session(db, std::unique_ptr<WordBridge>(&bridge)) {
        registerWindows(session);
        session.showMessage = [this](const QString& text, const QString&) { messages << text; };
        session.exitProgram = [this](int code) { exitCode = code; };
        // The order the dictionary lists them in, as the windows were first made.
        session.options().setCandidateOrder(lookup::CandidateOrder::ByCode);
        session.windows().setFactory(WindowKind::Editor,
                                     [this] { return new EditorWindow(session); });
        session.windows().setFactory(WindowKind::About,
                                     [this] { return new AboutWindow(session); });
        HelpLauncher::of(session).opener = [this](const QUrl& url) {
            opened << url;
            hostVisibleAtOpen << (host && host->isVisible());
            return opens;
        };
        HelpLauncher::of(session).openerPresent = [this] { return openerPresent; };
        if (!withHost)
            return;
        host = std::make_unique<ToolbarHost>(session, kind);
        host->show();
        if (!QTest::qWaitForWindowActive(host.get()))
            qWarning() << "the window did not become active";
    }
    ToolIcon* icon(const QString& name) const { return host->findChild<ToolIcon*>(name); }
    QList<int> borders() const {
        QList<int> out;
        for (const QString& name : iconNames)
            out << icon(name)->border();
        return out;
    }
    void moveOver(QWidget* target, QPoint at) const {
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    void moveOverBackground(QPoint at) const {
        moveOver(host->findChild<QWidget*>(QStringLiteral("design")), at);
    }
    void click(const QString& name) const { QTest::mouseClick(icon(name), Qt::LeftButton); }

    TestDictionary dict{toolbarContent()};
    store::DictionaryDb db;
    RecordingBridge& bridge = *new RecordingBridge; // the session's queue owns it
    Session session;
    std::unique_ptr<ToolbarHost> host;
    QStringList messages;
    int exitCode = -1;
    QList<QUrl> opened;
    QList<bool> hostVisibleAtOpen;
    // What the desktop's opener does.
    bool openerPresent = true;
    bool opens = true;
};

// A reading box limit in characters, as the Han-to-Viet window's box has.
class CharacterLimit : public QValidator {
public:
    explicit CharacterLimit(int limit) : limit_(limit) {}
    State validate(QString& input, int&) const override {
        return input.toUcs4().size() <= limit_ ? Acceptable : Invalid;
    }

private:
    qsizetype limit_;
};

QList<int> raised(int index) {
    QList<int> out(6, 0);
    if (index >= 0)
        out[index] = 1;
    return out;
}

// Counts the paint events of the icons.
class PaintCounter : public QObject {
public:
    QHash<QObject*, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

QString helpDir() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

} // namespace

class ToolbarTest : public QObject {
    Q_OBJECT

private slots:
    void hoverBands_data();
    void hoverBands();
    void pointerOverTheBackgroundRaisesTheNearIcon_data();
    void pointerOverTheBackgroundRaisesTheNearIcon();
    void lastBackgroundPositionRules();
    void unchangedBordersAreNotRepainted();
    void focusRules_data();
    void focusRules();
    void iconsAsDesigned();
    void importTextLooksUpTheSelection_data();
    void importTextLooksUpTheSelection();
    void copyPutsTheMeaningsSelectionOnTheClipboard_data();
    void copyPutsTheMeaningsSelectionOnTheClipboard();
    void pasteToWordInsertsTheSelectedMeanings_data();
    void pasteToWordInsertsTheSelectedMeanings();
    void editorAndAboutShowModal_data();
    void editorAndAboutShowModal();
    void helpHidesTheWindowThenOpensTheHelp();
    void helpThatCannotOpenKeepsTheWindow_data();
    void helpThatCannotOpenKeepsTheWindow();
    void helpWithoutABrowserIsShownInside_data();
    void helpWithoutABrowserIsShownInside();
    void installedHelpIsFound();
    void aboutWindowShowsItAllAndOpensTheAddress();
    void aboutWindowCloses_data();
    void aboutWindowCloses();
    void helpPagesHoldTogether();
    void dictionaryWindowsCarryTheToolbar_data();
    void dictionaryWindowsCarryTheToolbar();
};

void ToolbarTest::hoverBands_data() {
    QTest::addColumn<QPoint>("twips");
    QTest::addColumn<int>("icon");
    QTest::newRow("(200, 1000): Import Text") << QPoint(200, 1000) << 0;
    QTest::newRow("(200, 1200): between two bands") << QPoint(200, 1200) << -1;
    QTest::newRow("(400, 1000): right of the bands") << QPoint(400, 1000) << -1;
    QTest::newRow("left bound excluded") << QPoint(50, 1000) << -1;
    QTest::newRow("just inside the left bound") << QPoint(51, 1000) << 0;
    QTest::newRow("right bound excluded") << QPoint(365, 1000) << -1;
    QTest::newRow("just inside the right bound") << QPoint(364, 1000) << 0;
    QTest::newRow("100 above Import Text, excluded") << QPoint(200, 770) << -1;
    QTest::newRow("15 below Import Text, excluded") << QPoint(200, 1170) << -1;
    QTest::newRow("Copy") << QPoint(200, 1311) << 1;
    QTest::newRow("Paste to Word") << QPoint(200, 2339) << 2;
    QTest::newRow("Editor") << QPoint(200, 2700) << 3;
    QTest::newRow("Help") << QPoint(200, 3300) << 4;
    QTest::newRow("About") << QPoint(200, 4139) << 5;
    QTest::newRow("below About") << QPoint(200, 4140) << -1;
}

void ToolbarTest::hoverBands() {
    QFETCH(QPoint, twips);
    QFETCH(int, icon);
    QCOMPARE(toolbarHoverIcon(twips), icon);
}

void ToolbarTest::pointerOverTheBackgroundRaisesTheNearIcon_data() {
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<int>("icon");
    // 15 twips a pixel: (13, 67) is (195, 1005) twips.
    QTest::newRow("near Import Text") << QPoint(13, 67) << 0;
    QTest::newRow("between the bands") << QPoint(13, 80) << -1;
    QTest::newRow("too far right") << QPoint(27, 67) << -1;
    QTest::newRow("near Help") << QPoint(4, 220) << 4;
}

void ToolbarTest::pointerOverTheBackgroundRaisesTheNearIcon() {
    QFETCH(QPoint, pixels);
    QFETCH(int, icon);
    Fixture f;
    f.moveOverBackground(QPoint(13, 150)); // first raise Paste to Word
    QCOMPARE(f.borders(), raised(2));
    f.moveOverBackground(pixels);
    QCOMPARE(f.borders(), raised(icon));
}

void ToolbarTest::lastBackgroundPositionRules() {
    Fixture f;
    f.moveOverBackground(QPoint(13, 67));
    QCOMPARE(f.borders(), raised(0));
    // Over another control, and out of the window: nothing is looked at again.
    f.moveOver(f.host->meaningsBox()->viewport(), QPoint(3, 3));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.host.get(), &leave);
    QCOMPARE(f.borders(), raised(0));
    // Over an icon: that icon rises too, until the background says otherwise.
    f.moveOver(f.icon(QStringLiteral("Picture9")), QPoint(5, 5));
    QCOMPARE(f.borders(), (QList<int>{1, 0, 0, 1, 0, 0}));
    f.moveOverBackground(QPoint(13, 185));
    QCOMPARE(f.borders(), raised(3));
}

void ToolbarTest::unchangedBordersAreNotRepainted() {
    Fixture f;
    PaintCounter counter;
    for (const QString& name : iconNames)
        f.icon(name)->installEventFilter(&counter);
    f.moveOverBackground(QPoint(13, 67));
    QTest::qWait(50);
    counter.paints.clear();

    for (int y = 60; y < 75; ++y)
        f.moveOverBackground(QPoint(13, y)); // all in the band of Import Text
    QTest::qWait(50);
    QCOMPARE(counter.paints.size(), 0);

    f.moveOverBackground(QPoint(13, 100)); // into the band of Copy
    QTRY_VERIFY(counter.paints.value(f.icon(QStringLiteral("Picture5"))) > 0);
    QTRY_VERIFY(counter.paints.value(f.icon(QStringLiteral("Picture7"))) > 0);
    for (const QString& name : iconNames.mid(2))
        QCOMPARE(counter.paints.value(f.icon(name)), 0);
}

void ToolbarTest::focusRules_data() {
    QTest::addColumn<bool>("hanViet");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("raisedBefore"); // by the pointer over it
    QTest::addColumn<int>("afterFocusIn");
    QTest::addColumn<int>("afterFocusOut");
    QTest::newRow("Viet-to-Han, Copy") << false << "Picture7" << false << 1 << 0;
    QTest::newRow("Viet-to-Han, Help") << false << "Picture10" << false << 1 << 0;
    QTest::newRow("Han-to-Viet, Editor") << true << "Picture9" << false << 1 << 0;
    QTest::newRow("Han-to-Viet, Copy flat") << true << "Picture7" << false << 0 << 0;
    QTest::newRow("Han-to-Viet, Copy raised stays") << true << "Picture7" << true << 1 << 1;
    QTest::newRow("Han-to-Viet, Help flat") << true << "Picture10" << false << 0 << 0;
    QTest::newRow("Han-to-Viet, Help raised") << true << "Picture10" << true << 1 << 0;
}

void ToolbarTest::focusRules() {
    QFETCH(bool, hanViet);
    QFETCH(QString, icon);
    QFETCH(bool, raisedBefore);
    QFETCH(int, afterFocusIn);
    QFETCH(int, afterFocusOut);
    Fixture f(hanViet ? Toolbar::Host::HanViet : Toolbar::Host::VietHan);
    ToolIcon* target = f.icon(icon);
    if (raisedBefore)
        f.moveOver(target, QPoint(3, 3));
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    QCOMPARE(target->border(), afterFocusIn);
    f.host->readingBox()->setFocus(Qt::TabFocusReason);
    QCOMPARE(target->border(), afterFocusOut);
}

void ToolbarTest::iconsAsDesigned() {
    Fixture f;
    // A column at the window's left edge, top to bottom in the order of the
    // names, none covering another or the reading box, each saying what it does.
    QSet<QString> tips;
    QRect above;
    for (const QString& name : iconNames) {
        ToolIcon* icon = f.icon(name);
        QVERIFY(icon);
        const QRect r = icon->geometry();
        QVERIFY(r.left() < f.host->readingBox()->geometry().left());
        QVERIFY(!r.intersects(f.host->readingBox()->geometry()));
        QVERIFY(above.isNull() || r.top() > above.bottom());
        QVERIFY(!icon->toolTip().isEmpty());
        tips.insert(icon->toolTip());
        QCOMPARE(icon->frameShape(), QFrame::NoFrame);
        above = r;
    }
    QCOMPARE(tips.size(), iconNames.size());
    f.moveOverBackground(QPoint(13, 67));
    QCOMPARE(f.icon(QStringLiteral("Picture5"))->frameShape(), QFrame::Panel);
    QCOMPARE(f.icon(QStringLiteral("Picture5"))->frameShadow(), QFrame::Raised);
    // Clicking leaves the focus where it was, with its selection.
    f.host->readingBox()->setFocus();
    f.click(QStringLiteral("Picture7"));
    QCOMPARE(QApplication::focusWidget(), f.host->readingBox());
}

void ToolbarTest::importTextLooksUpTheSelection_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("limit"); // characters the reading box takes; 0: any
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("call");
    // Selected in the document: "nam"; on the clipboard before: "người".
    QTest::newRow("the document's selection")
        << true << 0 << "nam" << QStringList{"南", "男"} << "copySelection";
    QTest::newRow("unreachable: the clipboard as it was")
        << false << 0 << "người" << QStringList{"𠊛"} << "failed:copySelection";
    QTest::newRow("within the box's limit, whole characters")
        << false << 2 << "ng" << QStringList() << "failed:copySelection";
}

void ToolbarTest::importTextLooksUpTheSelection() {
    QFETCH(bool, reachable);
    QFETCH(int, limit);
    QFETCH(QString, after);
    QFETCH(QStringList, found);
    QFETCH(QString, call);
    Fixture f;
    CharacterLimit validator(limit);
    if (limit > 0)
        f.host->readingBox()->setValidator(&validator);
    f.host->readingBox()->setText(QStringLiteral("xy"));
    f.host->lookedUp.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("người"));
    f.bridge.setSelection(QStringLiteral("nam"));
    f.bridge.setAvailable(reachable);

    f.click(QStringLiteral("Picture5"));
    // Pasted once the word processor has answered.
    QTRY_COMPARE(f.host->readingBox()->text(), after);
    QCOMPARE(f.host->lookedUp, (QStringList{QString(), after}));
    QCOMPARE(f.host->found, found);
    QCOMPARE(f.bridge.calls(), QStringList{call});
}

void ToolbarTest::copyPutsTheMeaningsSelectionOnTheClipboard_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("abc selected") << 3 << "abc";
    QTest::newRow("nothing selected: the clipboard stays") << 0 << "before";
}

void ToolbarTest::copyPutsTheMeaningsSelectionOnTheClipboard() {
    QFETCH(int, length);
    QFETCH(QString, clipboard);
    Fixture f(Toolbar::Host::HanViet);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    f.session.handOver().remember(QStringLiteral("南"));
    QPlainTextEdit* meanings = f.host->meaningsBox();
    meanings->setPlainText(QStringLiteral("abc def"));
    QTextCursor cursor = meanings->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(length, QTextCursor::KeepAnchor);
    meanings->setTextCursor(cursor);

    f.click(QStringLiteral("Picture7"));
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(f.session.handOver().pending(), QString());
    QCOMPARE(f.session.bridge().pendingCount(), 0);
    QCOMPARE(f.bridge.calls(), QStringList());
}

void ToolbarTest::pasteToWordInsertsTheSelectedMeanings_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("call");
    QTest::newRow("a word") << 0 << 5 << "insert[,selected]:south";
    QTest::newRow("across lines") << 6 << 11 << "insert[,selected]:part\n𠊛 Nôm";
    QTest::newRow("nothing selected") << 2 << 0 << "failed:insert[,selected]:";
}

void ToolbarTest::pasteToWordInsertsTheSelectedMeanings() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, call);
    Fixture f;
    QPlainTextEdit* meanings = f.host->meaningsBox();
    meanings->setPlainText(QStringLiteral("south part\n𠊛 Nôm"));
    QTextCursor cursor = meanings->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    meanings->setTextCursor(cursor);
    f.click(QStringLiteral("Picture8"));
    QTRY_COMPARE(f.bridge.calls(), QStringList{call});
}

void ToolbarTest::editorAndAboutShowModal_data() {
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("kind");
    QTest::newRow("Editor") << "Picture9" << int(WindowKind::Editor);
    QTest::newRow("About") << "Picture11" << int(WindowKind::About);
}

void ToolbarTest::editorAndAboutShowModal() {
    QFETCH(QString, icon);
    QFETCH(int, kind);
    Fixture f;
    QString shown;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = f.session.windows().existing(static_cast<WindowKind>(kind));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        shown = window->objectName();
        modal = window->isModal() && window->isVisible();
        window->hide(); // ends the wait
    });
    f.click(icon);
    QCOMPARE(shown,
             kind == int(WindowKind::Editor) ? QStringLiteral("edit") : QStringLiteral("About"));
    QVERIFY(modal);
    QVERIFY(f.host->isVisible()); // the window that asked stays where it is
    QCOMPARE(f.messages, QStringList());
}

void ToolbarTest::helpHidesTheWindowThenOpensTheHelp() {
    Fixture f;
    f.host->readingBox()->setText(QStringLiteral("nam"));
    f.click(QStringLiteral("Picture10"));
    QVERIFY(!f.host->isVisible());
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.hostVisibleAtOpen, QList<bool>{false});
    QVERIFY(f.opened[0].isLocalFile());
    QCOMPARE(QFileInfo(f.opened[0].toLocalFile()).canonicalFilePath(),
             QFileInfo(QDir(helpDir()).filePath(QStringLiteral("index.html"))).canonicalFilePath());

    // Shown again, the window is as it was; a second press opens the help again.
    f.host->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.host.get()));
    QCOMPARE(f.host->readingBox()->text(), QStringLiteral("nam"));
    f.click(QStringLiteral("Picture10"));
    QCOMPARE(f.opened.size(), 2);
    QCOMPARE(f.hostVisibleAtOpen, (QList<bool>{false, false}));
    QCOMPARE(f.messages, QStringList());
}

void ToolbarTest::helpThatCannotOpenKeepsTheWindow_data() {
    QTest::addColumn<bool>("pagesThere");
    QTest::addColumn<bool>("openerPresent");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("tries");
    QTest::newRow("no help pages") << false << true << true << "The help pages are missing" << 0;
    QTest::newRow("no help pages, no opener")
        << false << false << true << "The help pages are missing" << 0;
}

void ToolbarTest::helpThatCannotOpenKeepsTheWindow() {
    QFETCH(bool, pagesThere);
    QFETCH(bool, openerPresent);
    QFETCH(bool, opens);
    QFETCH(QString, said);
    QFETCH(int, tries);
    Fixture f;
    f.openerPresent = openerPresent;
    f.opens = opens;
    QTemporaryDir empty;
    if (!pagesThere)
        HelpLauncher::of(f.session).programDir = empty.path();
    auto* toolbar = f.host->findChild<Toolbar*>();
    QVERIFY(toolbar);
    QSignalSpy notices(toolbar, &Toolbar::notice);
    f.click(QStringLiteral("Picture10"));
    QVERIFY(f.host->isVisible());
    QCOMPARE(f.opened.size(), tries);
    QCOMPARE(notices.size(), 1);
    const QString notice = notices[0][0].toString();
    QVERIFY2(notice.contains(said), qPrintable(notice));
    // Where the pages are, or where they should have been.
    const QString where =
        pagesThere ? QDir::cleanPath(helpDir()) : QStringLiteral("share/pelinart/help");
    QVERIFY2(notice.contains(QDir::toNativeSeparators(where)), qPrintable(notice));
    QCOMPARE(f.messages, QStringList());
    QCOMPARE(f.exitCode, -1);
}

void ToolbarTest::helpWithoutABrowserIsShownInside_data() {
    QTest::addColumn<bool>("openerPresent");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("tries");
    QTest::newRow("no opener") << false << true << 0;
    QTest::newRow("the opener refuses") << true << false << 1;
}

// With no program to open the pages, the program shows them itself, beside
// the window that asked, and follows the links between them.
void ToolbarTest::helpWithoutABrowserIsShownInside() {
    QFETCH(bool, openerPresent);
    QFETCH(bool, opens);
    QFETCH(int, tries);
    Fixture f;
    f.openerPresent = openerPresent;
    f.opens = opens;
    auto* toolbar = f.host->findChild<Toolbar*>();
    QVERIFY(toolbar);
    QSignalSpy notices(toolbar, &Toolbar::notice);
    f.click(QStringLiteral("Picture10"));
    QCOMPARE(f.opened.size(), tries);
    QCOMPARE(notices.size(), 0);
    QVERIFY(f.host->isVisible());
    auto* help = qobject_cast<HelpWindow*>(f.session.windows().existing(WindowKind::Help));
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(QFileInfo(help->browser()->source().toLocalFile()).canonicalFilePath(),
             QFileInfo(QDir(helpDir()).filePath(QStringLiteral("index.html"))).canonicalFilePath());
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Pelinart help")));
    // Not over the window that asked.
    QVERIFY(!help->frameGeometry().intersects(f.host->frameGeometry()));

    // A link to another page is followed inside; a link out of the help is not.
    emit help->browser()->anchorClicked(QUrl(QStringLiteral("board.html")));
    QCOMPARE(help->browser()->source().fileName(), QStringLiteral("board.html"));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("board")));
    emit help->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    QCOMPARE(help->browser()->source().fileName(), QStringLiteral("board.html"));

    // Escape puts it away; the next press shows the contents again.
    QTest::keyClick(help, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    f.click(QStringLiteral("Picture10"));
    QVERIFY(help->isVisible());
    QCOMPARE(help->browser()->source().fileName(), QStringLiteral("index.html"));
    QCOMPARE(f.messages, QStringList());
}

void ToolbarTest::installedHelpIsFound() {
    Fixture f;
    QTemporaryDir empty;
    // The installed layout: <program folder>/../share/pelinart/help.
    QVERIFY(QDir(empty.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(empty.path()).mkpath(QStringLiteral("share/pelinart/help")));
    QFile page(QDir(empty.path()).filePath(QStringLiteral("share/pelinart/help/index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    HelpLauncher::of(f.session).programDir = QDir(empty.path()).filePath(QStringLiteral("bin"));
    QCOMPARE(HelpLauncher::of(f.session).helpProblem(), QString());
    QVERIFY(HelpLauncher::of(f.session).openHelp());
    QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(page.fileName())});
}

void ToolbarTest::aboutWindowCloses_data() {
    QTest::addColumn<bool>("escape"); // else its button
    QTest::newRow("Escape") << true;
    QTest::newRow("Close") << false;
}

// The About window ends its wait with Escape or its own button.
void ToolbarTest::aboutWindowCloses() {
    QFETCH(bool, escape);
    Fixture f;
    auto* about = f.session.windows().instanceAs<AboutWindow>(WindowKind::About);
    auto* close = about->findChild<QPushButton*>(QStringLiteral("closeButton"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QVERIFY(about->rect().contains(close->geometry()));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = QTest::qWaitForWindowExposed(about);
        if (escape)
            QTest::keyClick(about, Qt::Key_Escape);
        else
            QTest::mouseClick(close, Qt::LeftButton);
    });
    // Should neither close it, the test ends the wait itself and fails.
    bool endedByTest = false;
    QTimer::singleShot(10000, about, [&] {
        endedByTest = about->isVisible();
        about->hide();
    });
    f.session.windows().show(WindowKind::About, WindowRegistry::Mode::Modal);
    QVERIFY(shown);
    QVERIFY(!about->isVisible());
    QVERIFY(!endedByTest);
}

void ToolbarTest::aboutWindowShowsItAllAndOpensTheAddress() {
    Fixture f;
    auto* about = f.session.windows().instanceAs<AboutWindow>(WindowKind::About);
    QVERIFY(about);
    // The project's home is named only when the build names one: no
    // invented address sends the user nowhere.
    const QUrl home = HelpLauncher::websiteUrl();
    auto* link = about->findChild<QWidget*>(QStringLiteral("Image2"));
    QCOMPARE(link != nullptr, !home.isEmpty());
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label4")) != nullptr, !home.isEmpty());
    bool stillShown = false;
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(about));
        if (link)
            QTest::mouseClick(link, Qt::LeftButton);
        stillShown = about->isVisible() && about->isModal();
        about->hide();
    });
    f.session.windows().show(WindowKind::About, WindowRegistry::Mode::Modal);
    QVERIFY(stillShown);
    QCOMPARE(f.opened, home.isEmpty() ? QList<QUrl>{} : QList<QUrl>{home});
    for (QLabel* label : about->findChildren<QLabel*>())
        QVERIFY2(!label->text().contains("example.org"), qPrintable(label->text()));

    QCOMPARE(about->windowTitle(), QStringLiteral("Pelinart 1.0"));
    QVERIFY(about->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("The Pelinart developers"));
    if (link) {
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("Website: "));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
    const QString credits = about->findChild<QLabel*>(QStringLiteral("Label5"))->text();
    for (const char* word : {"Unihan", "m17n-db", "HueCIT", "LGPL-2.1"})
        QVERIFY2(credits.contains(word), qPrintable(word));
    // Nothing is cut off: every text fits its label.
    for (QLabel* label : about->findChildren<QLabel*>()) {
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        QVERIFY2(needed <= label->height(), qPrintable(label->objectName()));
        if (!label->wordWrap())
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(about->rect().contains(label->geometry()), qPrintable(label->objectName()));
    }
}

void ToolbarTest::helpPagesHoldTogether() {
    const QDir dir(helpDir());
    const QStringList pages = dir.entryList({QStringLiteral("*.html")});
    QVERIFY(pages.contains(QStringLiteral("index.html")));
    QVERIFY(pages.size() >= 8);
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)(#[^\"]*)?\""));
    QString all;
    for (const QString& name : pages) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("<meta charset=\"utf-8\">")), qPrintable(name));
        for (const auto& match : link.globalMatch(text))
            QVERIFY2(dir.exists(match.captured(1)), qPrintable(name + ": " + match.captured(1)));
        all += text;
    }
    // Every page is reached from the first one.
    QFile index(dir.filePath(QStringLiteral("index.html")));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString first = QString::fromUtf8(index.readAll());
    for (const QString& name : pages)
        QVERIFY2(name == QLatin1String("index.html") || first.contains(name), qPrintable(name));
    for (const char* word :
         {"Unihan", "m17n-db", "HueCIT", "LGPL", "pelinart-dict import", "pelinart-dict export",
          "PELINART_OFFICE", "pipe,name=pelinart-$USER;urp;StarOffice.ComponentContext"})
        QVERIFY2(all.contains(word), qPrintable(word));
}

void ToolbarTest::dictionaryWindowsCarryTheToolbar_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("copyOnFocus");  // Copy's border once it has the focus
    QTest::addColumn<QString>("selected"); // in the document
    QTest::addColumn<QString>("firstSlot");
    QTest::newRow("Viet-to-Han") << int(WindowKind::VietHan) << 1 << "nam"
                                 << "南";
    QTest::newRow("Han-to-Viet") << int(WindowKind::HanViet) << 0 << "南"
                                 << "nam";
}

void ToolbarTest::dictionaryWindowsCarryTheToolbar() {
    QFETCH(int, kind);
    QFETCH(int, copyOnFocus);
    QFETCH(QString, selected);
    QFETCH(QString, firstSlot);
    Fixture f(Toolbar::Host::VietHan, false);
    QWidget* window = f.session.windows().instance(static_cast<WindowKind>(kind));
    f.session.windows().show(static_cast<WindowKind>(kind), WindowRegistry::Mode::Modeless);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto icon = [&](const QString& name) { return window->findChild<ToolIcon*>(name); };
    for (const QString& name : iconNames)
        QVERIFY2(icon(name) && icon(name)->isVisible(), qPrintable(name));

    // The hover rule from the window's own background.
    QWidget* background = window->findChild<QWidget*>(QStringLiteral("design"));
    QMouseEvent move(QEvent::MouseMove, QPoint(13, 67), background->mapToGlobal(QPoint(13, 67)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(background, &move);
    QCOMPARE(icon(QStringLiteral("Picture5"))->border(), 1);
    QCOMPARE(icon(QStringLiteral("Picture7"))->border(), 0);
    icon(QStringLiteral("Picture7"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(icon(QStringLiteral("Picture7"))->border(), copyOnFocus);

    // "Import Text" runs the window's own look-up.
    f.bridge.setSelection(selected);
    QTest::mouseClick(icon(QStringLiteral("Picture5")), Qt::LeftButton);
    QTRY_COMPARE(window->findChild<QLineEdit*>(QStringLiteral("TextBox1"))->text(), selected);
    QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("CommandButton1(0)"))->text(),
             firstSlot);
}

QTEST_MAIN(ToolbarTest)
#include "test_toolbar.moc"
