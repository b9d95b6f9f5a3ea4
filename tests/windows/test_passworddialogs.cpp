// The password dialogs, offscreen with real widgets: asking once at start
// (the password, keep it, OK or Quit), and "Change password…" of the board
// changing the real file the session holds, with a fake keyring.
#include "bridge/recordingbridge.h"
#include "shell/passwordchange.h"
#include "shell/session.h"
#include "store/dictionarydb.h"
#include "tests/common/fakekeyring.h"
#include "tests/common/testdictionary.h"
#include "windows/board.h"
#include "windows/changepassworddialog.h"
#include "windows/passworddialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Runs `act` on the dialog once it is shown modally; a failure inside closes
// the dialog, so that the test ends instead of waiting for a click.
template <typename Dialog, typename Act> void whenShown(Act act) {
    // The zero timer fires once the dialog's modal loop is running, so the active modal widget is
    // the dialog. act is copied because whenShown has returned by then. A failing QVERIFY returns
    // only from this lambda, which is why the dialog is rejected afterwards.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
        if (QTest::currentTestFailed() && dialog->isVisible())
            dialog->reject();
    });
}

// Typing also checks that the field hides its text, so every password field used is checked for
// its echo mode.
void typeInto(QWidget* dialog, const char* name, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
    QVERIFY(edit);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    // Non-ASCII text: as an input method would commit it.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// A disabled button fails the test instead of being clicked to no effect.
void click(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    button->click();
}

// Non-ASCII so that the answer and the keyring are checked to hold its UTF-8 bytes.
const QString mine = QStringLiteral("mật khẩu của tôi");

} // namespace

class PasswordDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Silences the log categories under pelinart so the output holds only test results.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("pelinart.*=false")); }

    // With no keyring offered, the keep box is hidden and keep is false. Quit gives up even with
    // text typed and keep checked.
    void askOnce_data() {
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("button");
        QTest::newRow("OK, kept") << true << true << "ok";
        QTest::newRow("OK, not kept") << true << false << "ok";
        QTest::newRow("no keyring") << false << false << "ok";
        QTest::newRow("Quit") << true << true << "quit";
    }
    // The answer counts as given only for OK. Only then is password the typed text in UTF-8 and
    // keep the box's state; otherwise they are empty and false.
    void askOnce() {
        QFETCH(bool, offered);
        QFETCH(bool, keep);
        QFETCH(QString, button);
        PasswordDialog dialog;
        whenShown<PasswordDialog>([&](PasswordDialog* shown) {
            QCOMPARE(shown->findChild<QLabel*>(QStringLiteral("message"))->text(),
                     QStringLiteral("why"));
            auto* box = shown->findChild<QCheckBox*>(QStringLiteral("keep"));
            QCOMPARE(box->isVisible(), offered);
            // Nothing typed: nothing to confirm.
            QVERIFY(!shown->findChild<QPushButton*>(QStringLiteral("ok"))->isEnabled());
            typeInto(shown, "password", mine);
            if (offered)
                box->setChecked(keep);
            click(shown, button.toLatin1().constData());
        });
        const PasswordAnswer answer = dialog.ask(QStringLiteral("why"), offered);
        QCOMPARE(answer.given, button == QLatin1String("ok"));
        QCOMPARE(answer.password, answer.given ? mine.toUtf8() : QByteArray());
        QCOMPARE(answer.keep, answer.given && keep);
    }

    // Uses a real file and a fake keyring holding the old password under keyFor(path). Differing
    // passwords leave the dialog open with a problem line and change nothing. Matching ones re-key
    // the file, update the keyring and report once, while db keeps answering queries.
    void changeFromTheBoard() {
        TestDictionary dict;
        QVERIFY(dict.ok());
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        Session session(db, std::make_unique<RecordingBridge>());
        QStringList messages;
        session.showMessage = [&](const QString& text, const QString&) { messages << text; };
        FakeKeyring keyring;
        const QString key = secrets::Keyring::keyFor(dict.path());
        keyring.entries.insert(key, TestDictionary::password());
        PasswordChange change(db, keyring, dict.path());
        Board board(session);
        board.setPasswordChange(&change);

        // Two different passwords: said in the dialog, which stays; then cancelled.
        whenShown<ChangePasswordDialog>([&](ChangePasswordDialog* shown) {
            // Keeping the new password is offered already checked.
            QVERIFY(shown->findChild<QCheckBox*>(QStringLiteral("keep"))->isChecked());
            typeInto(shown, "password", mine);
            typeInto(shown, "repeat", QStringLiteral("something else"));
            click(shown, "ok");
            QVERIFY(shown->isVisible());
            auto* problem = shown->findChild<QLabel*>(QStringLiteral("problem"));
            QVERIFY(problem->isVisible());
            QVERIFY2(problem->text().contains(QLatin1String("differ")),
                     qPrintable(problem->text()));
            click(shown, "cancel");
        });
        board.changePassword();
        QVERIFY(messages.isEmpty());
        QCOMPARE(keyring.entries.value(key), TestDictionary::password());

        whenShown<ChangePasswordDialog>([&](ChangePasswordDialog* shown) {
            typeInto(shown, "password", mine);
            typeInto(shown, "repeat", mine);
            click(shown, "ok");
        });
        board.changePassword();
        QCOMPARE(messages, QStringList{QStringLiteral("The dictionary's password was changed.")});
        QCOMPARE(keyring.entries.value(key), mine.toUtf8());
        // The session goes on reading the file it holds.
        QCOMPARE(db.queryHanOfReading(QStringLiteral("nam"), [](const store::DictEntry&) {}),
                 store::QueryStatus::Done);
        db.close();
        // After close, the file opens with the new password and no longer with the old one.
        QVERIFY(TestDictionary::opensWith(dict.path(), mine.toUtf8()));
        QVERIFY(!TestDictionary::opensWith(dict.path(), TestDictionary::password()));
    }
};

QTEST_MAIN(PasswordDialogsTest)
#include "test_passworddialogs.moc"
