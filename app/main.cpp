// pelinart: starts with the main board and nothing else; the dictionary and
// the word processor are reached only when a window needs them.
#include "app/windowset.h"
#include "bridge/officebridge.h"
#include "bridge/officelauncher.h"
#include "lookup/sharedfolder.h"
#include "secrets/builtinpassword.h"
#include "secrets/passwordchain.h"
#include "secrets/systemkeyring.h"
#include "shell/dictionaryunlock.h"
#include "shell/documentcommands.h"
#include "shell/fontsetup.h"
#include "shell/languagesetting.h"
#include "shell/options.h"
#include "shell/passwordchange.h"
#include "shell/quitonsignal.h"
#include "shell/ranking.h"
#include "shell/session.h"
#include "shell/singleinstance.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "windows/board.h"
#include "windows/passworddialog.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

namespace {

// Qt cannot keep windows above others on Wayland: use XWayland when it is there.
void preferX11OnWayland() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

struct CommandLine {
    store::DictionaryLocation location;
    // A command for the document's selection (DocumentCommands), or empty.
    QString command;
};

// Answers --help and --version (and refuses unknown options) before any
// display is needed.
// Returns where the dictionary is and what to do once started.
CommandLine processCommandLine(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("pelinart"));
    QCoreApplication::setApplicationName(QStringLiteral("pelinart"));
    // The help in the language the program's windows use.
    LanguageSetting::apply();
    const store::DictionaryLocation location =
        store::DictionaryLocation::resolve(QCoreApplication::applicationDirPath());
    QCoreApplication::setApplicationName(QStringLiteral("pelinart"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELINART_VERSION));
    QCommandLineParser args;
    args.setApplicationDescription(
        QCoreApplication::translate(
            "pelinart", "Write Vietnamese texts with Han and Nôm characters: type a reading, "
                        "press F1–F9, and the character goes to the cursor of LibreOffice "
                        "Writer.\n\n"
                        "Dictionary in use: %1\n\n"
                        "Environment:\n"
                        "  PELINART_DICTIONARY  the dictionary file to use\n"
                        "  PELINART_PASSWORD    the dictionary's password\n"
                        "  PELINART_OFFICE      where LibreOffice listens (a UNO connection such "
                        "as pipe,name=pelinart or socket,host=127.0.0.1,port=2002; now %2)")
            .arg(location.path, OfficeBridge::defaultConnection()));
    args.addHelpOption();
    args.addVersionOption();
    const QCommandLineOption convert(
        QString::fromLatin1(DocumentCommands::convertCommand),
        QCoreApplication::translate(
            "pelinart",
            "Convert the quốc ngữ selected in Writer: it opens in the Viet-to-Han "
            "window as a line, and Enter puts the characters in its place. A running "
            "copy of the program does it; otherwise the program starts, then does it."));
    const QCommandLineOption readings(
        QString::fromLatin1(DocumentCommands::readingsCommand),
        QCoreApplication::translate(
            "pelinart", "Put each reading above its character (ruby) in the text selected in "
                        "Writer. A running copy of the program does it; otherwise the program "
                        "starts, then does it."));
    args.addOption(convert);
    args.addOption(readings);
    args.process(app);
    QString command;
    if (args.isSet(convert))
        command = convert.names().constFirst();
    else if (args.isSet(readings))
        command = readings.names().constFirst();
    return {location, command};
}

} // namespace

int main(int argc, char** argv) {
    preferX11OnWayland();
    const CommandLine commandLine = processCommandLine(argc, argv);
    store::DictionaryLocation location = commandLine.location;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelinart"));
    QApplication::setApplicationVersion(QStringLiteral(PELINART_VERSION));
    QApplication::setOrganizationName(QStringLiteral("pelinart"));
    QApplication::setDesktopFileName(QStringLiteral("pelinart"));
    // The installed icon (hicolor theme); none in a build tree, where Qt's default stays.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pelinart")));
    QApplication::setQuitOnLastWindowClosed(false);
    // A desktop that logs out sends SIGTERM: the program quits as its menu's
    // Quit does, keeping the choices made in the last moments. A signal that
    // comes before the event loop runs is acted on when it starts.
    QuitOnSignal quitOnSignal;
    QObject::connect(&quitOnSignal, &QuitOnSignal::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
    installFontSubstitutions();
    // The texts in the language chosen in the board's menu, or the system's.
    LanguageSetting::apply();

    // A second start brings the running board forward instead of stacking
    // another one.
    SingleInstance instance;
    if (instance.start(commandLine.command) == SingleInstance::Role::Second)
        return 0;

    // The dictionary's password: PELINART_PASSWORD, the keyring's entry for
    // the file, the built-in one; the user is asked once when none opens it.
    auto keyring = std::make_shared<secrets::SystemKeyring>();
    const std::vector<secrets::ChainedPassword> passwords =
        secrets::PasswordChain::forDictionary(location.path, keyring).candidates();
    // Makes the user's copy, or brings an older one up to date; the outcome
    // (`prepared.message`) is logged. A failed copy: opening then fails.
    // The bundled dictionary's format is read once per installed file, not
    // at every start.
    QSettings settings;
    const store::BundledMemo known{
        settings.value(QStringLiteral("dictionary/bundledStamp")).toString(),
        settings.value(QStringLiteral("dictionary/bundledVersion"), -1).toInt()};
    store::BundledMemo memo = known;
    const store::UpgradeResult prepared = location.prepareUserCopy(
        passwords.front().password, secrets::BuiltinPassword::value(), &memo);
    if (memo.stamp != known.stamp || memo.version != known.version) {
        settings.setValue(QStringLiteral("dictionary/bundledStamp"), memo.stamp);
        settings.setValue(QStringLiteral("dictionary/bundledVersion"), memo.version);
    }
    if (location.path.isEmpty()) {
        // The data folder is not the user's own: nothing is opened there.
        QMessageBox::critical(nullptr, QStringLiteral("Pelinart"), prepared.message);
        return 1;
    }
    if (prepared.failed())
        qWarning().noquote() << prepared.message;
    else if (!prepared.message.isEmpty())
        qInfo().noquote() << prepared.message;
    DictionaryUnlock::Outcome unlocked = [&] {
        PasswordDialog prompt;
        return DictionaryUnlock(location.path, passwords, *keyring, prompt).open();
    }();
    if (unlocked.kind == DictionaryUnlock::Outcome::Kind::Cancelled)
        return 0;
    if (unlocked.kind == DictionaryUnlock::Outcome::Kind::Wrong) {
        QMessageBox::critical(nullptr, QStringLiteral("Pelinart"), unlocked.message);
        return 1;
    }
    store::DictionaryDb& dictionary = *unlocked.db;
    Session session(dictionary, std::make_unique<OfficeBridge>());
    session.options() = Options::load();
    session.places().useSettings();
    // What the user taught the program reaches the input method, and the
    // other way round.
    session.ranking().setSharedFolder(QString::fromStdString(lookup::SharedFolder::defaultPath()));

    registerWindows(session);
    auto* board = new Board(session);
    session.windows().setFactory(WindowKind::Board, [board] { return board; });
    PasswordChange passwordChange(dictionary, *keyring, location.path);
    board->setPasswordChange(&passwordChange);

    auto* startWriter = new QAction(board);
    // The board's menu is made at each opening, its texts too; this entry is kept.
    const auto nameStartWriter = [startWriter] {
        startWriter->setText(QCoreApplication::translate("pelinart", "Start LibreOffice Writer"));
    };
    nameStartWriter();
    QObject::connect(board, &Board::languageChanged, startWriter, nameStartWriter);
    QObject::connect(startWriter, &QAction::triggered, board, [board] {
        if (!OfficeLauncher().start())
            QMessageBox::warning(board, QStringLiteral("Pelinart"),
                                 QCoreApplication::translate(
                                     "pelinart", "LibreOffice Writer could not be started. Is "
                                                 "it installed (package libreoffice-writer)?"));
    });
    board->addMenuAction(startWriter);
    // The work on Writer's selection, also from the board's menu.
    addDocumentCommands(*board, session);
    DocumentCommands& documentCommands = DocumentCommands::of(session);

    checkDictionaryAfterFirstPaint(board, session, dictionary, location);
    session.windows().show(WindowKind::Board, WindowRegistry::Mode::Modeless);
    QObject::connect(&instance, &SingleInstance::showRequested, board, [board] {
        // The open windows first, so the board ends on top of them.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != board && window->isVisible()) {
                window->raise();
                window->activateWindow();
            }
        }
        board->showNormal();
        board->raise();
        board->activateWindow();
    });
    QObject::connect(&instance, &SingleInstance::commandRequested, &documentCommands,
                     [&documentCommands](const QString& command) {
                         if (!documentCommands.run(command))
                             qWarning() << "unknown command from another start:" << command;
                     });
    // Started to run a command: it runs once the board is up.
    if (!commandLine.command.isEmpty())
        QTimer::singleShot(0, &documentCommands, [&documentCommands, &commandLine] {
            documentCommands.run(commandLine.command);
        });
    // What happened to the user's copy is said once the board is up.
    if (prepared.outcome == store::UpgradeResult::Outcome::Upgraded || prepared.failed())
        QTimer::singleShot(0, &session, [&session, message = prepared.message] {
            session.showMessage(message, QString());
        });
    if (!unlocked.keepProblem.isEmpty())
        QTimer::singleShot(0, &session, [&session, message = unlocked.keepProblem] {
            session.showMessage(message, QString());
        });
    if (quitOnSignal.wasRequested())
        return 0;
    return app.exec();
}
