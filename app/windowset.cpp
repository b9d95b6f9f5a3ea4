#include "app/windowset.h"

#include "shell/dictionarycheck.h"
#include "shell/documentcommands.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "windows/aboutwindow.h"
#include "windows/board.h"
#include "windows/editorwindow.h"
#include "windows/firstpaint.h"
#include "windows/hanvietwindow.h"
#include "windows/helpwindow.h"
#include "windows/radicalwindow.h"
#include "windows/strokeswindow.h"
#include "windows/viethanwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>

void registerWindows(Session& session) {
    WindowRegistry& windows = session.windows();
    windows.setFactory(WindowKind::Strokes, [&session] { return new StrokesWindow(session); });
    windows.setFactory(WindowKind::Radicals, [&session] { return new RadicalWindow(session); });
    windows.setFactory(WindowKind::Editor, [&session] { return new EditorWindow(session); });
    windows.setFactory(WindowKind::About, [&session] { return new AboutWindow(session); });
    windows.setFactory(WindowKind::Help, [&session] { return new HelpWindow(session); });
    windows.setFactory(WindowKind::VietHan, [&session] { return new VietHanWindow(session); });
    windows.setFactory(WindowKind::HanViet, [&session] { return new HanVietWindow(session); });
}

void addDocumentCommands(Board& board, Session& session) {
    DocumentCommands& commands = DocumentCommands::of(session);
    struct Entry {
        const char* name;
        const char* text;
        void (DocumentCommands::*run)();
    };
    const Entry entries[] = {
        {"convertSelection", QT_TRANSLATE_NOOP("pelinart", "Convert the selection in Writer"),
         &DocumentCommands::convertSelection},
        {"readingsAbove", QT_TRANSLATE_NOOP("pelinart", "Readings above the selection in Writer"),
         &DocumentCommands::readingsAbove},
        {"removeReadings",
         QT_TRANSLATE_NOOP("pelinart", "Remove the readings from the selection in Writer"),
         &DocumentCommands::removeReadings},
    };
    for (const Entry& entry : entries) {
        auto* action = new QAction(&board);
        action->setObjectName(QLatin1String(entry.name));
        // The board's menu is made at each opening, its texts too; these are kept.
        const auto name = [action, text = entry.text] {
            action->setText(QCoreApplication::translate("pelinart", text));
        };
        name();
        QObject::connect(&board, &Board::languageChanged, action, name);
        QObject::connect(action, &QAction::triggered, &commands, entry.run);
        board.addMenuAction(action);
    }
}

void checkDictionaryAfterFirstPaint(QWidget* window, Session& session,
                                    store::DictionaryDb& dictionary,
                                    const store::DictionaryLocation& location) {
    const QString userCopy = location.source == store::DictionaryLocation::Source::UserFolder
                                 ? location.path
                                 : QString();
    FirstPaint::then(window, [&session, &dictionary, userCopy] {
        QSettings settings;
        DictionaryCheck check(settings, userCopy);
        const DictionaryCheck::Result result = check.run(dictionary);
        if (!result.message.isEmpty())
            session.showMessage(result.message, QString());
    });
}
