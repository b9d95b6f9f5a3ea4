#include "windows/placekeeper.h"

#include "shell/windowplaces.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

PlaceKeeper::PlaceKeeper(QWidget* window, WindowPlaces& places, WindowPlaces::FirstPlace first)
    : QObject(window), window_(window), places_(places), first_(first) {
    window->installEventFilter(this);
    // The first place on the screen the window opens on, until one the user
    // chose is known at its first showing.
    if (const QScreen* screen = window->screen())
        window->setGeometry(QRect(WindowPlaces::firstPlace(first_, window->size(),
                                                           screen->availableGeometry(),
                                                           window->geometry().topLeft()),
                                  window->size()));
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
