#include "app/windowset.h"

#include "shell/dictionarycheck.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "windows/aboutwindow.h"
#include "windows/editorwindow.h"
#include "windows/firstpaint.h"
#include "windows/hanvietwindow.h"
#include "windows/helpwindow.h"
#include "windows/radicalwindow.h"
#include "windows/strokeswindow.h"
#include "windows/viethanwindow.h"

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
