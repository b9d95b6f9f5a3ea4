// The toolbar and the editor's fill buttons against a real LibreOffice
// Writer. The office runs visibly on a private X server, where its Copy
// reaches the X clipboard; the windows run in a child copy of this test on
// that same display (the xcb platform), so that they read that clipboard as
// the program does on a desktop. The parent sets the document up, runs one
// action in the child and checks what the child saw and what the document
// holds.
#include "app/windowset.h"
#include "bridge/bridgequeue.h"
#include "bridge/officebridge.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"
#include "tests/support/officefixture.h"
#include "tests/toolbar/toolbarhost.h"
#include "windows/board.h"
#include "windows/editorwindow.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <cstdio>

namespace {

TestDictionaryContent writerContent() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("người"), QStringLiteral("𠊛"), QStringLiteral("person")},
                 {QStringLiteral("người"), QStringLiteral("人"), QStringLiteral("man; people")},
                 {QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    return c;
}

// --- The child: one action in real windows, what it saw printed as JSON. ---

int childMain(const QString& action, const QString& connection, const QString& dictionary) {
    store::DictionaryDb db(dictionary, TestDictionary::password());
    Session session(db, std::make_unique<OfficeBridge>(connection));
    // The word processor's calls run off the window's thread: wait for their answers.
    auto settle = [&session] {
        (void)QTest::qWaitFor([&session] { return session.bridge().pendingCount() == 0; }, 5000);
        QCoreApplication::processEvents();
    };
    session.showMessage = [](const QString& text, const QString&) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    };
    session.exitProgram = [](int) {};
    // Without a window manager the windows never become active: open here.
    if (!db.openDictionary().ok)
        return 2;

    QJsonObject seen;
    if (action == QLatin1String("import") || action == QLatin1String("paste")) {
        ToolbarHost host(session, Toolbar::Host::VietHan);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host))
            return 3;
        if (action == QLatin1String("import")) {
            host.readingBox()->setText(QStringLiteral("nam")); // the last reading looked up
            host.lookedUp.clear();
            QTest::mouseClick(host.findChild<ToolIcon*>(QStringLiteral("Picture5")),
                              Qt::LeftButton);
            settle();
            seen[QStringLiteral("reading")] = host.readingBox()->text();
            seen[QStringLiteral("lookedUp")] = QJsonArray::fromStringList(host.lookedUp);
            seen[QStringLiteral("found")] = QJsonArray::fromStringList(host.found);
        } else {
            QPlainTextEdit* meanings = host.meaningsBox();
            meanings->setPlainText(QStringLiteral("south; southern part"));
            QTextCursor cursor = meanings->textCursor();
            cursor.setPosition(7);
            cursor.setPosition(20, QTextCursor::KeepAnchor);
            meanings->setTextCursor(cursor);
            QTest::mouseClick(host.findChild<ToolIcon*>(QStringLiteral("Picture8")),
                              Qt::LeftButton);
            settle();
        }
    } else if (action == QLatin1String("places")) {
        // Each window at its first showing, as on a first start: where it is.
        registerWindows(session);
        auto* board = new Board(session);
        session.windows().setFactory(WindowKind::Board, [board] { return board; });
        const std::pair<const char*, WindowKind> windows[] = {
            {"board", WindowKind::Board},       {"viethan", WindowKind::VietHan},
            {"hanviet", WindowKind::HanViet},   {"strokes", WindowKind::Strokes},
            {"radicals", WindowKind::Radicals}, {"help", WindowKind::Help}};
        for (const auto& [name, kind] : windows) {
            session.windows().show(kind, WindowRegistry::Mode::Modeless);
            QWidget* window = session.windows().existing(kind);
            if (!window || !QTest::qWaitForWindowExposed(window))
                return 3;
            const QRect place = window->frameGeometry();
            seen[QLatin1String(name)] =
                QJsonArray{place.x(), place.y(), place.width(), place.height()};
        }
    } else if (action == QLatin1String("fill")) {
        EditorWindow editor(session);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            return 3;
        QLineEdit* character = editor.characterField();
        character->setText(QStringLiteral("ab"));
        character->setCursorPosition(1);
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("CommandButton3")),
                          Qt::LeftButton);
        settle();
        seen[QStringLiteral("character")] = character->text();
    } else {
        return 4;
    }
    std::printf("%s\n", QJsonDocument(seen).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace

class ToolbarWriterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void importTextLooksUpTheSyllableSelectedInWriter();
    void fillButtonTakesWritersSelection();
    void pasteToWordPutsTheSelectedMeaningsIntoTheDocument();
    void windowsFirstOpenBesideTheText();

private:
    // Runs one action in a child on the office's display; what it saw.
    QJsonObject runChild(const QString& action);
    // Where Writer's window is on the office's display.
    QRect writerWindow();

    OfficeFixture m_office{OfficeFixture::Screen::VirtualDisplay};
    TestDictionary m_dict{writerContent()};
};

void ToolbarWriterTest::initTestCase() {
    QVERIFY(m_dict.ok());
    QVERIFY2(m_office.start(), qPrintable(m_office.lastError()));
}

void ToolbarWriterTest::cleanupTestCase() {
    m_office.stop();
}

QJsonObject ToolbarWriterTest::runChild(const QString& action) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_office.displayName());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), action, m_office.connection(), m_dict.path()});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        qWarning() << "the child did not finish";
        return {};
    }
    const QByteArray errors = child.readAllStandardError();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        qWarning() << "the child failed:" << child.exitCode() << errors;
        return {};
    }
    return QJsonDocument::fromJson(child.readAllStandardOutput()).object();
}

void ToolbarWriterTest::importTextLooksUpTheSyllableSelectedInWriter() {
    const QString text = QStringLiteral("Chữ người Việt");
    QVERIFY2(m_office.openDocument(text, 0), qPrintable(m_office.lastError()));
    QVERIFY2(m_office.select(4, 9), qPrintable(m_office.lastError()));
    QCOMPARE(m_office.selectedText(), QStringLiteral("người"));

    const QJsonObject seen = runChild(QStringLiteral("import"));
    QCOMPARE(seen.value(QStringLiteral("reading")).toString(), QStringLiteral("người"));
    QCOMPARE(seen.value(QStringLiteral("lookedUp")).toVariant().toStringList(),
             (QStringList{QString(), QStringLiteral("người")}));
    QCOMPARE(seen.value(QStringLiteral("found")).toVariant().toStringList(),
             (QStringList{QStringLiteral("人"), QStringLiteral("𠊛")}));
    QCOMPARE(m_office.documentText(), text);
    QCOMPARE(m_office.displayClipboardText(), QStringLiteral("người"));
}

void ToolbarWriterTest::fillButtonTakesWritersSelection() {
    QVERIFY2(m_office.openDocument(QStringLiteral("viết 𠊛 ra"), 0),
             qPrintable(m_office.lastError()));
    QVERIFY2(m_office.select(5, 6), qPrintable(m_office.lastError()));
    QCOMPARE(m_office.selectedText(), QStringLiteral("𠊛"));

    const QJsonObject seen = runChild(QStringLiteral("fill"));
    QCOMPARE(seen.value(QStringLiteral("character")).toString(), QStringLiteral("a𠊛b"));
}

void ToolbarWriterTest::pasteToWordPutsTheSelectedMeaningsIntoTheDocument() {
    QVERIFY2(m_office.openDocument(QStringLiteral("ABCDE"), 3), qPrintable(m_office.lastError()));
    const QJsonObject seen = runChild(QStringLiteral("paste"));
    QVERIFY(seen.isEmpty()); // the child reports nothing of its own here
    QCOMPARE(m_office.documentText(), QStringLiteral("ABCsouthern partDE"));
    // Nothing moves the caret: the inserted text stays selected.
    QCOMPARE(m_office.selectedText(), QStringLiteral("southern part"));
}

// The windows open, the first time, beside Writer's text rather than over it:
// the board in the top right corner, the dictionary windows under it and the
// strips low at the right edge, the help at the left edge, none over the
// middle of Writer's window where a page's lines are.
void ToolbarWriterTest::windowsFirstOpenBesideTheText() {
    QVERIFY2(m_office.openDocument(QStringLiteral("Trăm năm trong cõi người ta"), 0),
             qPrintable(m_office.lastError()));
    const QRect writer = writerWindow();
    QVERIFY2(writer.width() > 400,
             qPrintable(QStringLiteral("%1x%2").arg(writer.width()).arg(writer.height())));
    // The page's lines: the middle of Writer's window, below its toolbars.
    const QRect lines(writer.x() + writer.width() / 5, writer.y() + writer.height() / 6,
                      writer.width() / 2, writer.height() / 2);
    qInfo() << "Writer's window" << writer << "its lines" << lines;
    const QJsonObject seen = runChild(QStringLiteral("places"));
    QVERIFY(!seen.isEmpty());
    const QRect screen(0, 0, 1280, 1024);
    QHash<QString, QRect> places;
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        const QJsonArray a = it.value().toArray();
        places.insert(it.key(), QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()));
    }
    for (const QString& name :
         {QStringLiteral("board"), QStringLiteral("viethan"), QStringLiteral("hanviet"),
          QStringLiteral("strokes"), QStringLiteral("radicals")}) {
        const QRect place = places.value(name);
        const QString where = QStringLiteral("%1 at %2,%3 %4x%5, the lines at %6,%7 %8x%9")
                                  .arg(name)
                                  .arg(place.x())
                                  .arg(place.y())
                                  .arg(place.width())
                                  .arg(place.height())
                                  .arg(lines.x())
                                  .arg(lines.y())
                                  .arg(lines.width())
                                  .arg(lines.height());
        QVERIFY2(screen.contains(place), qPrintable(where));
        QVERIFY2(screen.right() - place.right() <= 24, qPrintable(where));
        if (name != QLatin1String("strokes") && name != QLatin1String("radicals"))
            QVERIFY2(!place.intersects(lines), qPrintable(where));
    }
    QVERIFY(places.value(QStringLiteral("board")).top() < 48);
    QVERIFY(places.value(QStringLiteral("viethan")).top() >
            places.value(QStringLiteral("board")).bottom());
    // The strips lie low, under the lines, away from Writer's toolbars.
    QVERIFY(places.value(QStringLiteral("strokes")).top() > lines.bottom() - 100);
    QVERIFY(
        !places.value(QStringLiteral("help")).intersects(places.value(QStringLiteral("viethan"))));
}

QRect ToolbarWriterTest::writerWindow() {
    // Writer's top-level window on the office's display, as the X server has it.
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_office.displayName());
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QStringLiteral("LibreOffice Writer"),
                  QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                  QStringLiteral("%@")});
    if (!search.waitForFinished(10000))
        return {};
    // One block of X=, Y=, WIDTH=, HEIGHT= a window: the largest is Writer's own.
    QRect found;
    QRect window;
    for (const QByteArray& line : search.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X")
            window.moveLeft(value);
        else if (pair[0] == "Y")
            window.moveTop(value);
        else if (pair[0] == "WIDTH")
            window.setWidth(value);
        else if (pair[0] == "HEIGHT") {
            window.setHeight(value);
            if (window.width() * window.height() > found.width() * found.height())
                found = window;
            window = QRect();
        }
    }
    return found;
}

int main(int argc, char** argv) {
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         QString::fromLocal8Bit(argv[4]));
    }
    QCoreApplication app(argc, argv);
    ToolbarWriterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_toolbarwriter.moc"
