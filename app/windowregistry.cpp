#include "app/windowregistry.h"

#include <QEvent>
#include <QEventLoop>

namespace {

// Ends a nested wait when its window is hidden or goes away.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* window, QEventLoop& loop) : window_(window), loop_(loop) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    ~HideWatcher() override {
        if (window_)
            window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop& loop_;
};

} // namespace

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry() {
    for (const QPointer<QWidget>& window : std::as_const(instances_))
        delete window.data();
}

void WindowRegistry::setFactory(WindowKind kind, Factory factory) {
    factories_.insert(kind, std::move(factory));
}

QWidget* WindowRegistry::existing(WindowKind kind) const { return instances_.value(kind); }

QWidget* WindowRegistry::instance(WindowKind kind) {
    if (QWidget* window = instances_.value(kind))
        return window;
    const auto factory = factories_.constFind(kind);
    if (factory == factories_.cend())
        return nullptr;
    QWidget* window = (*factory)();
    instances_.insert(kind, window);
    return window;
}

void WindowRegistry::show(WindowKind kind, Mode mode) {
    if (QWidget* window = instance(kind))
        showWidget(window, mode);
}

void WindowRegistry::showWidget(QWidget* window, Mode mode) {
    const Qt::WindowModality modality =
        mode == Mode::Modal ? Qt::ApplicationModal : Qt::NonModal;
    if (window->windowModality() != modality) {
        // Modality can only change while the window is hidden.
        if (window->isVisible())
            window->hide();
        window->setWindowModality(modality);
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (mode == Mode::Modeless)
        return;
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
}
