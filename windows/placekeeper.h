// Keeps a top-level window where the user left it: watches its moves and
// puts it back at its first showing of a run, through the session's window
// places (shell/windowplaces.h). Until the user moves it, a window keeps its
// designed place.
#pragma once

#include <QObject>

class QWidget;
class WindowPlaces;

class PlaceKeeper : public QObject {
    Q_OBJECT

public:
    // Watches window (which owns the keeper); its object name is its key.
    PlaceKeeper(QWidget* window, WindowPlaces& places);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    WindowPlaces& places_;
    bool placed_ = false;
};
