// Window places and titles: a window the user moved opens there again in the
// next run (a settings file of the test's own stands for the program's
// settings), a place saved off every screen is moved onto one, a first start
// keeps the designed places, and each window's title says which it is.
#include "app/windowset.h"
#include "bridge/recordingbridge.h"
#include "shell/session.h"
#include "shell/windowplaces.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"
#include "windows/board.h"

#include <QScreen>
#include <QSettings>
#include <QtTest>

namespace {

// One run of the program: its windows over a small dictionary, places kept
// in the given settings file.
struct Run {
    // Every Run over the same settings file sees the places an earlier Run left there, which is
    // how a "next run" of the program is imitated.
    Run(const TestDictionary& dict, const QString& settingsFile)
        : db(dict.path(), TestDictionary::password()),
          session(db, std::make_unique<RecordingBridge>()) {
        // Messages go to the test log instead of a dialog, so no window blocks the test waiting
        // for a click.
        session.showMessage = [](const QString& text, const QString&) { qWarning() << text; };
        // A no-op, so nothing a window does can end the test process.
        session.exitProgram = [](int) {};
        session.places().useFile(settingsFile);
        registerWindows(session);
        // The board is built here once, and the factory below hands back that same object each
        // time it is asked.
        auto* board = new Board(session);
        session.windows().setFactory(WindowKind::Board, [board] { return board; });
    }
    QWidget* window(WindowKind kind) { return session.windows().instance(kind); }
    // Shows the window modeless and waits until it is on screen; if it never appears, only a
    // warning is logged and the window is still returned, so the caller's own checks fail instead.
    QWidget* show(WindowKind kind) {
        QWidget* w = window(kind);
        session.windows().show(kind, WindowRegistry::Mode::Modeless);
        if (!QTest::qWaitForWindowExposed(w))
            qWarning() << "the window was not shown";
        return w;
    }

    store::DictionaryDb db;
    Session session;
};

TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}};
    return c;
}

void addWindowRows() {
    QTest::addColumn<int>("kind");
    QTest::newRow("board") << int(WindowKind::Board);
    QTest::newRow("Viet-to-Han") << int(WindowKind::VietHan);
    QTest::newRow("Han-to-Viet") << int(WindowKind::HanViet);
    QTest::newRow("strokes") << int(WindowKind::Strokes);
    QTest::newRow("radicals") << int(WindowKind::Radicals);
    QTest::newRow("editor") << int(WindowKind::Editor);
}

} // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT

private slots:
    void movedWindowReopensWhereItWas_data() { addWindowRows(); }
    void movedWindowReopensWhereItWas();
    void placeOffEveryScreenIsClamped_data();
    void placeOffEveryScreenIsClamped();
    void clampedOntoAScreen_data();
    void clampedOntoAScreen();
    void titlesSayWhichWindow_data();
    void titlesSayWhichWindow();
    void boardCannotBeMaximised();
    void firstOpenBesideTheText_data();
    void firstOpenBesideTheText();
    void firstPlaces_data();
    void firstPlaces();

private:
    // Built once for the test object, so every test function and data row shares this one small
    // dictionary.
    TestDictionary dict_{content()};
};

void WindowPlacesTest::movedWindowReopensWhereItWas() {
    QFETCH(int, kind);
    // A fresh directory for each row keeps one row's saved place from leaking into the next.
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("pelinart.conf"));
    QPoint movedTo;
    {
        Run first(dict_, settings);
        QWidget* w = first.window(WindowKind(kind));
        const QPoint designed = w->geometry().topLeft();
        first.show(WindowKind(kind));
        // The first start keeps the first place.
        QCOMPARE(w->geometry().topLeft(), designed);
        // Towards the middle of the screen: the first places lie at its edges.
        movedTo = designed + QPoint(-37, -21);
        w->move(w->pos() + QPoint(-37, -21));
        // The move can reach the window's geometry only after the window system handles it, so the
        // comparison is retried until it holds.
        QTRY_COMPARE(w->geometry().topLeft(), movedTo);
    }
    Run second(dict_, settings);
    QWidget* w = second.show(WindowKind(kind));
    // Shown in a new Run, the window must take the place the first Run moved it to, not its
    // designed one.
    QCOMPARE(w->geometry().topLeft(), movedTo);
}

void WindowPlacesTest::placeOffEveryScreenIsClamped_data() {
    QTest::addColumn<QPoint>("saved");
    QTest::newRow("far to the right") << QPoint(5000, 100);
    QTest::newRow("above and to the left") << QPoint(-3000, -2000);
    QTest::newRow("below") << QPoint(100, 4000);
    QTest::newRow("half off the right edge") << QPoint(700, 50);
}

void WindowPlacesTest::placeOffEveryScreenIsClamped() {
    QFETCH(QPoint, saved);
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("pelinart.conf"));
    {
        QSettings file(settings, QSettings::IniFormat);
        file.setValue(QStringLiteral("places/viethan"), saved);
    }
    Run run(dict_, settings);
    QWidget* w = run.show(WindowKind::VietHan);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the primary screen's available area is checked, so the row's exact numbers matter less
    // than the result lying wholly inside it.
    QVERIFY2(screen.contains(w->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                            .arg(w->geometry().x())
                                                            .arg(w->geometry().y())
                                                            .arg(w->width())
                                                            .arg(w->height())));
}

void WindowPlacesTest::clampedOntoAScreen_data() {
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QPoint>("expected");
    // Two monitors side by side, the right one shorter.
    QTest::newRow("inside the left screen") << QRect(100, 100, 300, 400) << QPoint(100, 100);
    QTest::newRow("inside the right screen") << QRect(2000, 100, 300, 400) << QPoint(2000, 100);
    // The rectangle spans 1800 to 2100: 120 pixels on the left screen and 180 on the right, so it
    // goes to the right screen and its x becomes 1920.
    QTest::newRow("across both, mostly right") << QRect(1800, 100, 300, 400) << QPoint(1920, 100);
    // The right screen ends at 1920 + 1280 = 3200, so a 300-wide window can start no further right
    // than 2900.
    QTest::newRow("past the right screen") << QRect(3300, 50, 300, 400) << QPoint(2900, 50);
    // The right screen is 1024 high, so a 400-high window can start no lower than 1024 - 400 =
    // 624.
    QTest::newRow("below the right screen") << QRect(2500, 1500, 300, 400) << QPoint(2500, 624);
    QTest::newRow("a third monitor unplugged, left")
        << QRect(-1500, 200, 300, 400) << QPoint(0, 200);
    QTest::newRow("larger than a screen keeps its corner")
        << QRect(-50, -50, 2000, 1200) << QPoint(0, 0);
}

void WindowPlacesTest::clampedOntoAScreen() {
    QFETCH(QRect, place);
    QFETCH(QPoint, expected);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // The screens are given as a list rather than read from the system, so these rows hold the
    // same on any machine.
    QCOMPARE(WindowPlaces::clamped(place, screens), expected);
}

void WindowPlacesTest::titlesSayWhichWindow_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("board") << int(WindowKind::Board) << "Pelinart";
    QTest::newRow("Viet-to-Han") << int(WindowKind::VietHan) << "Pelinart – Viet → Han";
    QTest::newRow("Han-to-Viet") << int(WindowKind::HanViet) << "Pelinart – Han → Viet";
    QTest::newRow("strokes") << int(WindowKind::Strokes) << "Pelinart – Strokes";
    QTest::newRow("radicals") << int(WindowKind::Radicals) << "Pelinart – Radicals";
    QTest::newRow("editor") << int(WindowKind::Editor) << "Pelinart – Dictionary editor";
}

void WindowPlacesTest::titlesSayWhichWindow() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QTemporaryDir dir;
    Run run(dict_, dir.filePath(QStringLiteral("pelinart.conf")));
    // The title is read without showing the window, so it must already be set once the window is
    // built.
    QCOMPARE(run.window(WindowKind(kind))->windowTitle(), title);
}

void WindowPlacesTest::boardCannotBeMaximised() {
    QTemporaryDir dir;
    Run run(dict_, dir.filePath(QStringLiteral("pelinart.conf")));
    QWidget* board = run.show(WindowKind::Board);
    QVERIFY(!(board->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes make the board's size fixed, and the next check asks that it
    // is shown at that size.
    QCOMPARE(board->minimumSize(), board->maximumSize());
    QCOMPARE(board->size(), board->minimumSize());
}

void WindowPlacesTest::firstOpenBesideTheText_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("low"); // at the bottom of the screen rather than the top
    QTest::newRow("board") << int(WindowKind::Board) << false;
    QTest::newRow("Viet-to-Han") << int(WindowKind::VietHan) << false;
    QTest::newRow("Han-to-Viet") << int(WindowKind::HanViet) << false;
    QTest::newRow("strokes") << int(WindowKind::Strokes) << true;
    QTest::newRow("radicals") << int(WindowKind::Radicals) << true;
}

// Before the user ever moved them, the windows open at the right edge of the
// screen, the board in the top right corner and the dictionary windows under
// it, not over the left and middle of the screen where a document's text is.
void WindowPlacesTest::firstOpenBesideTheText() {
    QFETCH(int, kind);
    QFETCH(bool, low);
    QTemporaryDir dir;
    Run run(dict_, dir.filePath(QStringLiteral("pelinart.conf")));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* board = run.show(WindowKind::Board);
    QWidget* w = run.show(WindowKind(kind));
    const QRect place = w->geometry();
    QVERIFY2(screen.contains(place), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(place.x())
                                                    .arg(place.y())
                                                    .arg(place.width())
                                                    .arg(place.height())));
    // Every row must end within 24 pixels of the screen's right edge.
    QVERIFY2(screen.right() - place.right() <= 24, qPrintable(QString::number(place.right())));
    // Low windows must end within 24 pixels of the bottom; the other dictionary windows must start
    // below the board; the board itself must start within 48 pixels of the top.
    if (low)
        QVERIFY2(screen.bottom() - place.bottom() <= 24,
                 qPrintable(QString::number(place.bottom())));
    else if (w != board)
        QVERIFY(place.top() > board->geometry().bottom());
    else
        QVERIFY2(place.top() - screen.top() <= 48, qPrintable(QString::number(place.top())));
}

void WindowPlacesTest::firstPlaces_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    const QRect wide(0, 0, 1920, 1050);  // a panel at the bottom
    const QRect small(0, 27, 1366, 741); // a panel at the top
    const QSize board(113, 101), dictionary(329, 408), strip(634, 90);
    using F = WindowPlaces::FirstPlace;
    // Designed returns the designed point passed in the call, here (306, 92), whatever the area.
    QTest::newRow("editor as designed")
        << int(F::Designed) << dictionary << wide << QPoint(306, 92);
    // The expectations follow a 16-pixel margin from the right and 40 from the top: 1920 - 113 -
    // 16 = 1791, and on the small area 1366 - 113 - 16 = 1237 with y = 27 + 40 = 67.
    QTest::newRow("board, wide") << int(F::TopRight) << board << wide << QPoint(1791, 40);
    // Under the board with a 56-pixel gap: y = 40 + 101 + 56 = 197, and on the small area 67 + 101
    // + 56 = 224.
    QTest::newRow("dictionary, wide")
        << int(F::RightEdge) << dictionary << wide << QPoint(1575, 197);
    // At the bottom right with a 16-pixel margin: y = 1050 - 90 - 16 = 944, and on the small area
    // 27 + 741 - 90 - 16 = 662.
    QTest::newRow("strip, wide") << int(F::BottomRight) << strip << wide << QPoint(1270, 944);
    QTest::newRow("board, small") << int(F::TopRight) << board << small << QPoint(1237, 67);
    QTest::newRow("dictionary, small")
        << int(F::RightEdge) << dictionary << small << QPoint(1021, 224);
    QTest::newRow("strip, small") << int(F::BottomRight) << strip << small << QPoint(716, 662);
    // A screen too low for the room under the board: kept on it.
    QTest::newRow("dictionary, low screen")
        << int(F::RightEdge) << dictionary << QRect(0, 0, 1024, 500) << QPoint(679, 76);
}

void WindowPlacesTest::firstPlaces() {
    QFETCH(int, where);
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    // (306, 92) is the designed top-left corner that the Designed rows expect back.
    QCOMPARE(WindowPlaces::firstPlace(WindowPlaces::FirstPlace(where), size, area, QPoint(306, 92)),
             expected);
}

QTEST_MAIN(WindowPlacesTest)
#include "test_windowplaces.moc"
