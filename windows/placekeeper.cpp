#include "windows/placekeeper.h"

#include "shell/windowplaces.h"

#include <QEvent>
#include <QWidget>

PlaceKeeper::PlaceKeeper(QWidget* window, WindowPlaces& places)
    : QObject(window), window_(window), places_(places) {
    window->installEventFilter(this);
}

bool PlaceKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Before the window system shows it: the first showing of the run
        // opens where the user left it, on a screen that is there.
        if (!placed_) {
            placed_ = true;
            if (const auto place = places_.placeFor(window_->objectName(), window_->size()))
                window_->setGeometry(QRect(*place, window_->size()));
        }
        break;
    case QEvent::Move:
        if (placed_ && window_->isVisible())
            places_.remember(window_->objectName(), window_->geometry().topLeft());
        break;
    default:
        break;
    }
    return false;
}
