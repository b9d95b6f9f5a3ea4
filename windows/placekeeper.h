// Keeps a top-level window where the user left it: watches its moves and
// puts it back at its first showing of a run, through the session's window
// places (shell/windowplaces.h). Until the user moves it, a window keeps its
// designed place.
#pragma once

#include "shell/windowplaces.h"

#include <QObject>

class QWidget;

class PlaceKeeper : public QObject {
    Q_OBJECT

public:
    // Watches window (which owns the keeper); its object name is its key.
    // Until the user moves it, the window first opens where first says.
    PlaceKeeper(QWidget* window, WindowPlaces& places,
                WindowPlaces::FirstPlace first = WindowPlaces::FirstPlace::Designed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    WindowPlaces& places_;
    WindowPlaces::FirstPlace first_;
    bool placed_ = false;
};
