// End to end: fcitx5 started with only this input method on a private D-Bus
// session and a private X server; a Qt line edit (QT_IM_MODULE=fcitx) typed
// into with xdotool. The text must arrive exactly, characters beyond the BMP
// included, also while another process holds the dictionary for itself.
#include "lookup/lookupengine.h"
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "tests/ime/privatebus.h"
#include "tests/support/virtualdisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>

namespace {

// Root of the build tree; the compiled index, the fcitx5 addon folder, the data folder and the
// program's dictionary are all found under it.
const QString buildDir = QStringLiteral(PELINART_BUILD_DIR);

// Runs in each child between fork and exec (it is installed with setChildProcessModifier). It asks
// the kernel to SIGKILL the child when its parent goes away, so a test that crashes does not leave
// openbox, the bus or fcitx5 running on the private display.
void dieWithParent() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// fcitx5 profile with one group, "Default", on the us layout. It holds two items, keyboard-us and
// pelinart, and pelinart is the default input method, so the test never has to switch to it.
const QByteArray profile = "[Groups/0]\n"
                           "Name=Default\n"
                           "Default Layout=us\n"
                           "DefaultIM=pelinart\n"
                           "\n"
                           "[Groups/0/Items/0]\n"
                           "Name=keyboard-us\n"
                           "Layout=\n"
                           "\n"
                           "[Groups/0/Items/1]\n"
                           "Name=pelinart\n"
                           "Layout=\n"
                           "\n"
                           "[GroupOrder]\n"
                           "0=Default\n";

// Makes the input method active in every new input context, so the test can type without pressing
// a trigger key first.
const QByteArray globalConfig = "[Behavior]\nActiveByDefault=True\n";

} // namespace

class TestTyping : public QObject {
    Q_OBJECT

private:
    // Serves as HOME, the XDG config and data folders and XDG_RUNTIME_DIR for every child, so no
    // child reads or writes the real user's fcitx5 settings; it is deleted with the test object.
    QTemporaryDir home_;
    VirtualDisplay display_;
    QProcess windowManager_;
    QProcess bus_;
    QProcess fcitx_;
    QProcess edit_;
    // Empty until initTestCase has started the bus; openbox is started before that and so gets an
    // empty DBUS_SESSION_BUS_ADDRESS.
    QString busAddress_;
    // All fcitx5 output read so far (stdout and stderr merged). It is searched for the
    // addon-loaded lines and printed when they do not come in time.
    QByteArray fcitxLog_;
    // Last text the line edit reported. It persists across waits, so waitForText returns at once
    // when the field already shows the expected text.
    QString lastText_;
    // The same compiled index the input method loads; the test uses it to work out which page and
    // digit select a wanted character.
    lookup::LookupEngine data_;

    // Every child gets the private display, the private bus and folders under home_, so all of
    // them talk to each other and to nothing outside the test. LANGUAGE=en fixes the language of
    // the children's messages.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_qs, display_.name());
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, busAddress_);
        env.insert(u"HOME"_qs, home_.path());
        env.insert(u"XDG_CONFIG_HOME"_qs, home_.filePath(u"config"_qs));
        env.insert(u"XDG_DATA_HOME"_qs, home_.filePath(u"data"_qs));
        env.insert(u"XDG_RUNTIME_DIR"_qs, home_.path());
        env.insert(u"LANGUAGE"_qs, u"en"_qs);
        return env;
    }

    // The environment and the modifier only take effect when the process starts, so both are set
    // before start.
    static void startChild(QProcess& process, const QString& program, const QStringList& args,
                           const QProcessEnvironment& env) {
        process.setProcessEnvironment(env);
        process.setChildProcessModifier(dieWithParent);
        process.start(program, args);
    }

    // Reads the line edit's output until its text is expected.
    bool waitForText(const QString& expected, int timeoutMs = 15000) {
        // One deadline covers the whole wait, so repeated short reads cannot stretch it past
        // timeoutMs.
        const QDeadlineTimer deadline(timeoutMs);
        while (lastText_ != expected) {
            while (edit_.canReadLine()) {
                // canReadLine guarantees a full line, so chopped(1) removes only its newline:
                // "text:南\n" becomes "text:南", and mid(5) then keeps "南". Lines without the
                // "text:" prefix are ignored.
                const QString line = QString::fromUtf8(edit_.readLine()).chopped(1);
                if (line.startsWith(u"text:"_qs))
                    lastText_ = line.mid(5);
            }
            // Checked again before blocking; otherwise the loop would wait for more output that
            // never comes after the expected text has already arrived.
            if (lastText_ == expected)
                break;
            // waitForReadyRead also returns false if the line edit has exited, so a dead child
            // fails here rather than hanging.
            if (deadline.hasExpired() || !edit_.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        }
        return true;
    }

    // Runs with the children's environment so that it acts on the private display. It succeeds
    // only if xdotool exits with 0 within 15 s.
    bool xdotool(const QStringList& args) {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(u"xdotool"_qs, args);
        return tool.waitForFinished(15000) && tool.exitCode() == 0;
    }

    // Types a reading and picks the character on its page.
    void pick(const QString& keys, const QString& reading, const QString& character) {
        // The position in this list is taken to be the character's position among the input
        // method's candidates.
        const auto all = data_.findHan(reading);
        int position = -1;
        for (std::size_t i = 0; i < all.size() && position < 0; ++i) {
            if (lookup::qText(all.at(i).han) == character)
                position = int(i);
        }
        QVERIFY(position >= 0);
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, keys}));
        // Each press of "=" moves forward one page of nine. For position 20: two presses (20 / 9),
        // then key "3" (20 % 9 + 1).
        for (int page = 0; page < position / 9; ++page)
            QVERIFY(xdotool({u"key"_qs, u"equal"_qs}));
        QVERIFY(xdotool({u"key"_qs, QString::number(position % 9 + 1)}));
    }

    // Returns an empty string when the reading has no candidate.
    QString firstOf(const QString& reading) {
        const auto all = data_.findHan(reading);
        return all.empty() ? QString() : lookup::qText(all.at(0).han);
    }

    // Clears the field, then checks three ways of committing text: the first candidate of "nam"
    // with key 1; 𠊛, a character outside the BMP that needs a surrogate pair in QString, reached
    // by paging; and the Telex keys "vieetj" committed with Return, which must add "việt" itself
    // rather than a Han character.
    void typeAndCheck() {
        QVERIFY(xdotool({u"key"_qs, u"ctrl+a"_qs, u"BackSpace"_qs}));
        QVERIFY(waitForText(QString()) || lastText_.isEmpty());
        const QString nam = firstOf(u"nam"_qs);
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"nam"_qs}));
        QVERIFY(xdotool({u"key"_qs, u"1"_qs}));
        // On failure the text that did arrive is printed.
        QVERIFY2(waitForText(nam), qPrintable(lastText_));
        pick(u"ngwowif"_qs, u"người"_qs, u"𠊛"_qs);
        QVERIFY2(waitForText(nam + u"𠊛"_qs), qPrintable(lastText_));
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"vieetj"_qs}));
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));
        QVERIFY2(waitForText(nam + u"𠊛việt"_qs), qPrintable(lastText_));
    }

private slots:
    // Order matters: fcitx5 needs the display, the bus address and its config files before it
    // starts. The line edit needs fcitx5's dbusfrontend to be loaded, or QT_IM_MODULE=fcitx has
    // nothing to connect to.
    void initTestCase() {
        std::string error;
        data_.setIndex(lookup::CompiledIndex::readFile(
            (buildDir + u"/share/pelinart/pelinart-ime.dat"_qs).toStdString(), &error));
        // readFile returns null on failure and fills error, which is shown.
        QVERIFY2(data_.index(), error.c_str());
        QVERIFY(home_.isValid());
        QVERIFY2(display_.start(), qPrintable(display_.lastError()));

        // A window manager, so that the line edit's window becomes active.
        startChild(windowManager_, u"openbox"_qs, {}, environment());
        QVERIFY(windowManager_.waitForStarted());

        bus_.setChildProcessModifier(dieWithParent);
        // Returns the new bus's address, or an empty string if the bus did not start.
        busAddress_ = startPrivateBus(bus_, home_.path(), QProcessEnvironment::systemEnvironment());
        QVERIFY(!busAddress_.isEmpty());

        // fcitx5 reads these files when it starts, so they are written before it is launched.
        QVERIFY(writeFile(home_.filePath(u"config/fcitx5/profile"_qs), profile));
        QVERIFY(writeFile(home_.filePath(u"config/fcitx5/config"_qs), globalConfig));
        // The data's order throughout: learning is tested inside fcitx5 alone;
        // a syllable at a time (whole phrases are typed inside fcitx5 too).
        QVERIFY(writeFile(home_.filePath(u"config/fcitx5/conf/pelinart.conf"_qs),
                          "LearnChoices=False\nConvertPhrases=False\n"));
        QProcessEnvironment env = environment();
        // The build folder comes first so that the freshly built pelinart addon is found; the
        // system folder supplies dbus, xcb and keyboard.
        env.insert(u"FCITX_ADDON_DIRS"_qs,
                   buildDir + u"/lib/fcitx5:/usr/lib/x86_64-linux-gnu/fcitx5"_qs);
        env.insert(u"XDG_DATA_DIRS"_qs, buildDir + u"/share:/usr/share"_qs);
        // Where the program's dictionary is: the input method must not need it.
        env.insert(u"PELINART_DICTIONARY"_qs, buildDir + u"/bin/zor.dat"_qs);
        // Merged so that a single readAll sees fcitx5's log lines whichever stream they are
        // written to.
        fcitx_.setProcessChannelMode(QProcess::MergedChannels);
        startChild(fcitx_, u"fcitx5"_qs,
                   {u"--disable=all"_qs, u"--enable=dbus,dbusfrontend,xcb,keyboard,pelinart"_qs,
                    u"--verbose=pelinart=5"_qs},
                   env);
        QVERIFY(fcitx_.waitForStarted());
        const QDeadlineTimer deadline(20000);
        // Typing is only possible once both the input method and the D-Bus frontend Qt connects
        // through have loaded.
        while (!fcitxLog_.contains("Loaded addon pelinart") ||
               !fcitxLog_.contains("Loaded addon dbusfrontend")) {
            QVERIFY2(!deadline.hasExpired() &&
                         fcitx_.waitForReadyRead(int(deadline.remainingTime())),
                     fcitxLog_.constData());
            fcitxLog_ += fcitx_.readAll();
        }

        QProcessEnvironment editEnv = environment();
        editEnv.insert(u"QT_IM_MODULE"_qs, u"fcitx"_qs);
        editEnv.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
        startChild(edit_, QStringLiteral(PELINART_LINE_EDIT), {}, editEnv);
        QVERIFY(edit_.waitForStarted());
        // The first --sync waits until a window with this name exists; the second waits until it
        // is really active, so later keystrokes reach the line edit.
        QVERIFY(xdotool({u"search"_qs, u"--sync"_qs, u"--name"_qs, u"pelinart-ime-typing"_qs,
                         u"windowactivate"_qs, u"--sync"_qs}));
        const QDeadlineTimer ready(15000);
        // peek leaves the data unread. If the first line the edit prints is not "ready", this loop
        // waits until the deadline, because peek always sees that same line.
        while (!edit_.canReadLine() || !edit_.peek(6).startsWith("ready")) {
            QVERIFY(!ready.hasExpired() && edit_.waitForReadyRead(int(ready.remainingTime())));
        }
        // Drops the "ready" line so that waitForText only sees "text:" lines.
        edit_.readLine();
    }

    // Clients are killed before the bus and window manager they use, and the display goes last.
    void cleanupTestCase() {
        for (QProcess* process : {&edit_, &fcitx_, &bus_, &windowManager_}) {
            process->kill();
            process->waitForFinished(5000);
        }
        display_.stop();
    }

    void textArrivesExactly() { typeAndCheck(); }

    // The DictionaryDb lives until the end of this function, so the dictionary stays open during
    // all of typeAndCheck.
    void whileTheDictionaryIsHeldElsewhere() {
        // This test process holds the program's dictionary for itself, as the
        // program does.
        store::DictionaryDb dictionary(buildDir + u"/bin/zor.dat"_qs,
                                       secrets::BuiltinPassword::value());
        QVERIFY(dictionary.openDictionary().ok);
        typeAndCheck();
    }
};

QTEST_GUILESS_MAIN(TestTyping)
#include "test_typing.moc"
