// Typing Vietnamese into a reading box with plain keys (Telex, VNI), and the
// setting kept across runs.
#include "shell/options.h"
#include "spelling/vietcomposer.h"
#include "windows/inputbox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using spelling::InputConvention;

// The enum needs a registered metatype to be used as a QTest data column.
Q_DECLARE_METATYPE(spelling::InputConvention)

class InputBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths locations at test directories, so anything saved through
    // them stays out of the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void composesAsTyped_data();
    void composesAsTyped();
    void replacesTheSelection();
    void leavesInputMethodAndPastedTextAlone();
    void conventionIsKeptAcrossRuns();
};

void InputBoxTest::composesAsTyped_data() {
    QTest::addColumn<InputConvention>("convention");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // Telex rows include undo cases: a repeated tone or shape key drops the mark and keeps the
    // key, so "ass" gives "as" and "aaa" gives "aa"; VNI uses digit keys for the same marks, and
    // Off leaves the keys as typed.
    const auto telex = InputConvention::Telex;
    const auto vni = InputConvention::Vni;
    QTest::newRow("nguwowif") << telex << "nguwowif" << QStringLiteral("người");
    QTest::newRow("nguoiwf") << telex << "nguoiwf" << QStringLiteral("người");
    QTest::newRow("nguowif") << telex << "nguowif" << QStringLiteral("người");
    QTest::newRow("hoaf") << telex << "hoaf" << QStringLiteral("hoà");
    QTest::newRow("hofa") << telex << "hofa" << QStringLiteral("hoà");
    QTest::newRow("thuyr") << telex << "thuyr" << QStringLiteral("thuỷ");
    QTest::newRow("quys") << telex << "quys" << QStringLiteral("quý");
    QTest::newRow("giaf") << telex << "giaf" << QStringLiteral("già");
    QTest::newRow("ddaauf") << telex << "ddaauf" << QStringLiteral("đầu");
    QTest::newRow("ass undoes") << telex << "ass" << QStringLiteral("as");
    QTest::newRow("aaa undoes") << telex << "aaa" << QStringLiteral("aa");
    QTest::newRow("z removes the tone") << telex << "asz" << QStringLiteral("a");
    QTest::newRow("mixed case") << telex << "HOAF" << QStringLiteral("HOÀ");
    QTest::newRow("Nguowif") << telex << "Nguowif" << QStringLiteral("Người");
    QTest::newRow("vni ngu7o7i2") << vni << "ngu7o7i2" << QStringLiteral("người");
    QTest::newRow("vni hoa2") << vni << "hoa2" << QStringLiteral("hoà");
    QTest::newRow("vni d9a6u2") << vni << "d9a6u2" << QStringLiteral("đầu");
    QTest::newRow("off") << InputConvention::Off << "hoaf" << QStringLiteral("hoaf");
}

void InputBoxTest::composesAsTyped() {
    QFETCH(InputConvention, convention);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    // The composer is declared before the box, so it is destroyed after the box that holds a
    // pointer to it.
    spelling::VietComposer composer(convention);
    InputBox box;
    box.setComposer(&composer);
    box.show();
    QSignalSpy changes(&box, &QLineEdit::textChanged);
    QTest::keyClicks(&box, keys);
    QCOMPARE(box.text(), expected);
    // The cursor must sit at the end, counted in UTF-16 units; for "người" that is 5.
    QCOMPARE(box.cursorPosition(), static_cast<int>(expected.size()));
    // Every key changes the text once: one look-up a keystroke, never two.
    QCOMPARE(changes.size(), keys.size());

    // Backspace takes one letter of the composed text.
    QTest::keyClick(&box, Qt::Key_Backspace);
    // chopped(1) drops one UTF-16 unit, which is a whole letter here because every expected last
    // letter is a single unit.
    QCOMPARE(box.text(), expected.chopped(1));
}

void InputBoxTest::replacesTheSelection() {
    spelling::VietComposer composer(InputConvention::Telex);
    InputBox box;
    box.setComposer(&composer);
    // The selected "người" is 5 units, within the maximum of 8, and typing over the whole
    // selection replaces it, so "hoaf" gives "hoà" with nothing of the old text left.
    box.setMaxLength(8);
    box.show();
    box.setText(QStringLiteral("người"));
    box.selectWhole();
    QTest::keyClicks(&box, QStringLiteral("hoaf"));
    QCOMPARE(box.text(), QStringLiteral("hoà"));
}

void InputBoxTest::leavesInputMethodAndPastedTextAlone() {
    spelling::VietComposer composer(InputConvention::Telex);
    InputBox box;
    box.setComposer(&composer);
    box.show();
    // Only typed keys are composed: a committed input method string and pasted clipboard text must
    // reach the box unchanged.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("hoaf"));
    QApplication::sendEvent(&box, &commit);
    QCOMPARE(box.text(), QStringLiteral("hoaf"));

    box.clear();
    QApplication::clipboard()->setText(QStringLiteral("ass"));
    box.paste();
    QCOMPARE(box.text(), QStringLiteral("ass"));
}

void InputBoxTest::conventionIsKeptAcrossRuns() {
    // Each convention differs from the one before it, so a save that did not happen would leave a
    // stale value that load() would report.
    for (const InputConvention convention :
         {InputConvention::Vni, InputConvention::Off, InputConvention::Telex}) {
        Options options = Options::load();
        options.setConvention(convention); // saved at once
        QCOMPARE(Options::load().convention(), convention);
    }
}

QTEST_MAIN(InputBoxTest)
#include "test_inputbox.moc"
