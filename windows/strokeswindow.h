// The stroke-count window: a total stroke count lists the characters with
// that many strokes; choosing one hands it to the Han-to-Viet window.
#pragma once

#include "windows/stripwindow.h"

class StrokesWindow : public StripWindow {
    Q_OBJECT

public:
    explicit StrokesWindow(Session& session);

protected:
    void buildControls(QWidget* design) override;
};
