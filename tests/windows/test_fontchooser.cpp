// The font chooser: it opens on the current family, its sample line follows
// the family chosen, OK gives the choice and Cancel gives nothing; the
// board's font entries use it and keep what it gives.
#include "app/windowset.h"
#include "bridge/recordingbridge.h"
#include "shell/options.h"
#include "shell/session.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"
#include "windows/board.h"
#include "windows/fontchooser.h"

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <functional>

namespace {

// Two installed families that differ, neither of them the current one's fallback.
QStringList twoFamilies() {
    // The probe combo box lists the installed families, and the first two in its order are taken;
    // with fewer than two installed the list comes back shorter, which the size check in
    // opensOnTheCurrentChoice reports.
    QFontComboBox probe;
    QStringList out;
    for (int i = 0; i < probe.count() && out.size() < 2; ++i)
        out << probe.itemText(i);
    return out;
}

// Each of these helpers finds a chooser part by object name, so they return null if the chooser
// names its parts differently; button() also dereferences the "buttons" box without checking it.
QFontComboBox* familyBox(QWidget* chooser) {
    return chooser->findChild<QFontComboBox*>(QStringLiteral("family"));
}
QLabel* sample(QWidget* chooser) {
    return chooser->findChild<QLabel*>(QStringLiteral("sample"));
}
QPushButton* button(QWidget* chooser, QDialogButtonBox::StandardButton which) {
    return chooser->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(which);
}

// Runs step on the chooser the next action opens, inside its event loop.
void whenChooserOpens(std::function<void(FontChooser*)> step) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop the
    // following blocking call starts, so the step has to be queued before that call.
    QTimer::singleShot(0, [step = std::move(step)] {
        // Whatever modal widget is active when the timer fires is taken; if it is not a
        // FontChooser, a warning is logged and the step is not run.
        auto* chooser = qobject_cast<FontChooser*>(QApplication::activeModalWidget());
        if (!chooser) {
            qWarning() << "no font chooser open";
            return;
        }
        step(chooser);
    });
}

} // namespace

class FontChooserTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheCurrentChoice();
    void sampleFollowsTheFamily();
    void okGivesTheChoiceCancelNothing_data();
    void okGivesTheChoiceCancelNothing();
    void boardKeepsWhatTheChooserGives_data();
    void boardKeepsWhatTheChooserGives();
};

// The chooser is built but never shown: the family box, the size spin box at 21, the fixed sample
// text and the family of both the sample and the chooser must already reflect the font passed in.
void FontChooserTest::opensOnTheCurrentChoice() {
    const QStringList families = twoFamilies();
    QCOMPARE(families.size(), 2);
    QFont current(families[1]);
    current.setPointSize(21);
    FontChooser chooser(current, QStringLiteral("Font"));
    QCOMPARE(familyBox(&chooser)->currentText(), families[1]);
    QCOMPARE(chooser.findChild<QSpinBox*>(QStringLiteral("size"))->value(), 21);
    QCOMPARE(sample(&chooser)->text(), QStringLiteral("南國 𠊛 𡨸"));
    QCOMPARE(sample(&chooser)->font().family(), families[1]);
    QCOMPARE(chooser.font().family(), families[1]);
}

void FontChooserTest::sampleFollowsTheFamily() {
    const QStringList families = twoFamilies();
    FontChooser chooser{QFont(families[0]), QStringLiteral("Font")};
    chooser.show();
    QCOMPARE(sample(&chooser)->font().family(), families[0]);
    // The sample is compared right after the family and size change, with no event processing, so
    // the chooser must update it synchronously.
    familyBox(&chooser)->setCurrentIndex(familyBox(&chooser)->findText(families[1]));
    QCOMPARE(sample(&chooser)->font().family(), families[1]);
    chooser.findChild<QSpinBox*>(QStringLiteral("size"))->setValue(30);
    QCOMPARE(sample(&chooser)->font().pointSize(), 30);
}

void FontChooserTest::okGivesTheChoiceCancelNothing_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void FontChooserTest::okGivesTheChoiceCancelNothing() {
    QFETCH(bool, ok);
    const QStringList families = twoFamilies();
    // The lambda captures the locals by reference; they are still alive because choose() returns
    // only after the step has clicked a button and the dialog has closed.
    whenChooserOpens([&](FontChooser* chooser) {
        familyBox(chooser)->setCurrentIndex(familyBox(chooser)->findText(families[1]));
        QTest::mouseClick(button(chooser, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    // The chooser starts on families[0] and the step switches it to families[1]: OK must give an
    // optional holding families[1], and Cancel an empty one.
    const std::optional<QFont> chosen =
        FontChooser::choose(QFont(families[0]), QStringLiteral("Font"), nullptr);
    QCOMPARE(chosen.has_value(), ok);
    if (ok)
        QCOMPARE(chosen->family(), families[1]);
}

void FontChooserTest::boardKeepsWhatTheChooserGives_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("ok");
    // Entries are matched against the board menu's action texts exactly, including the trailing
    // ellipsis character.
    QTest::newRow("document font, OK") << "Character font in documents…" << true;
    QTest::newRow("document font, Cancel") << "Character font in documents…" << false;
    QTest::newRow("second font, OK") << "Second candidate font…" << true;
    QTest::newRow("second font, Cancel") << "Second candidate font…" << false;
}

void FontChooserTest::boardKeepsWhatTheChooserGives() {
    QFETCH(QString, entry);
    QFETCH(bool, ok);
    const QStringList families = twoFamilies();
    TestDictionary dict;
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    Session session(db, std::make_unique<RecordingBridge>());
    // The session's message and exit callbacks are replaced with ones that do nothing.
    session.showMessage = [](const QString&, const QString&) {};
    session.exitProgram = [](int) {};
    // Both stored fonts start as families[0], so the chooser must open on it and the test can tell
    // whether families[1] was stored.
    session.options().setCjkvFont1(families[0]);
    session.options().setCjkvFont2(families[0]);
    Board board(session);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));

    QString opened;
    // The timer uses the board as its context and fires inside the event loop of the context menu
    // the right click opens, so the menu is the active popup by then.
    QTimer::singleShot(0, &board, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The chooser step is queued before the action is triggered, because triggering blocks in
        // the chooser's own loop; the menu is closed first so that the chooser becomes the active
        // modal widget.
        whenChooserOpens([&](FontChooser* chooser) {
            opened = familyBox(chooser)->currentText();
            familyBox(chooser)->setCurrentIndex(familyBox(chooser)->findText(families[1]));
            QTest::mouseClick(button(chooser, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                menu->close();
                action->trigger();
            }
        }
    });
    // The click returns only after the menu and chooser loops have ended, so opened and the
    // options can be checked straight after it.
    QTest::mouseClick(board.windowHandle(), Qt::RightButton, {}, QPoint(20, 20));
    QCOMPARE(opened, families[0]);
    // An entry starting with "Character" is checked against the first stored font and the other
    // entry against the second; OK must store families[1], and Cancel must leave families[0].
    const QString kept = entry.startsWith(QStringLiteral("Character"))
                             ? session.options().cjkvFont1()
                             : session.options().cjkvFont2();
    QCOMPARE(kept, ok ? families[1] : families[0]);
}

QTEST_MAIN(FontChooserTest)
#include "test_fontchooser.moc"
