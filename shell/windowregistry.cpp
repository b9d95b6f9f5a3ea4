#include "shell/windowregistry.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <vector>

namespace {

// A modal wait: it ends once its window is hidden or gone. A window that hides
// itself and shows another one modal hands its wait over to that window (the
// two dictionary windows switch to each other this way), so switching back and
// forth does not nest waits without end.
class ModalWait : public QObject {
public:
    explicit ModalWait(QWidget* window) { watch(window); }
    ~ModalWait() override {
        if (window_)
            window_->removeEventFilter(this);
    }

    QWidget* window() const { return window_; }
    void watch(QWidget* window) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = window;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop_, &QEventLoop::quit, Qt::UniqueConnection);
    }
    void exec() { loop_.exec(QEventLoop::DialogExec); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Decided once the handler that hid the window has run: it may be
        // handing the wait over to the next window.
        if (watched == window_ && event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [this] {
                if (!window_ || !window_->isVisible())
                    loop_.quit();
            });
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop loop_;
};

constexpr char leavesOthersFree[] = "pelinartLeavesOthersFree";

std::vector<ModalWait*>& modalWaits() {
    static std::vector<ModalWait*> waits;
    return waits;
}

} // namespace

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry() {
    for (const QPointer<QWidget>& window : std::as_const(instances_))
        delete window.data();
}

void WindowRegistry::setFactory(WindowKind kind, Factory factory) {
    factories_.insert(kind, std::move(factory));
}

QWidget* WindowRegistry::existing(WindowKind kind) const {
    return instances_.value(kind);
}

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

void WindowRegistry::leaveOthersFree(QWidget* window) {
    window->setProperty(leavesOthersFree, true);
}

void WindowRegistry::showWidget(QWidget* window, Mode mode) {
    const bool blocks = mode == Mode::Modal && !window->property(leavesOthersFree).toBool();
    const Qt::WindowModality modality = blocks ? Qt::ApplicationModal : Qt::NonModal;
    if (window->windowModality() != modality) {
        // Modality can only change while the window is hidden.
        if (window->isVisible())
            window->hide();
        window->setWindowModality(modality);
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (mode == Mode::Modeless || !window->isVisible())
        return;
    std::vector<ModalWait*>& waits = modalWaits();
    if (!waits.empty() && (waits.back()->window() == window || !waits.back()->window() ||
                           !waits.back()->window()->isVisible())) {
        waits.back()->watch(window);
        return;
    }
    ModalWait wait(window);
    waits.push_back(&wait);
    wait.exec();
    waits.pop_back();
}
