#include "windows/firstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstPaint::FirstPaint(QWidget* widget, std::function<void()> then)
    : QObject(widget), then_(std::move(then)) {
    widget->installEventFilter(this);
}

void FirstPaint::then(QWidget* widget, std::function<void()> then) {
    new FirstPaint(widget, std::move(then));
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // The paint event is handled after this filter returns; the work
        // waits for the next turn of the event loop.
        QTimer::singleShot(0, parent(), [then = std::move(then_)] { then(); });
        deleteLater();
    }
    return false;
}
