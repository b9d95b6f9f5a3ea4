#include "app/windowset.h"

#include "shell/dictionarycheck.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "windows/aboutwindow.h"
#include "windows/editorwindow.h"
#include "windows/hanvietwindow.h"
#include "windows/radicalwindow.h"
#include "windows/strokeswindow.h"
#include "windows/viethanwindow.h"

#include <QEvent>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace {

// Runs a function once, after the first paint of a window has reached the screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            // Queued: the paint ends and is shown before the function runs.
            QTimer::singleShot(0, this, std::exchange(then_, {}));
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

void registerWindows(Session& session) {
    WindowRegistry& windows = session.windows();
    windows.setFactory(WindowKind::Strokes, [&session] { return new StrokesWindow(session); });
    windows.setFactory(WindowKind::Radicals, [&session] { return new RadicalWindow(session); });
    windows.setFactory(WindowKind::Editor, [&session] { return new EditorWindow(session); });
    windows.setFactory(WindowKind::About, [&session] { return new AboutWindow(session); });
    windows.setFactory(WindowKind::VietHan, [&session] { return new VietHanWindow(session); });
    windows.setFactory(WindowKind::HanViet, [&session] { return new HanVietWindow(session); });
}

void checkDictionaryAfterFirstPaint(QWidget* window, Session& session,
                                    store::DictionaryDb& dictionary,
                                    const store::DictionaryLocation& location) {
    const QString userCopy = location.source == store::DictionaryLocation::Source::UserFolder
                                 ? location.path
                                 : QString();
    new AfterFirstPaint(window, [&session, &dictionary, userCopy] {
        QSettings settings;
        DictionaryCheck check(settings, userCopy);
        const DictionaryCheck::Result result = check.run(dictionary);
        if (!result.message.isEmpty())
            session.showMessage(result.message, QString());
    });
}
