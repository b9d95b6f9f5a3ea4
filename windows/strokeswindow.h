// The stroke-count window: a total stroke count lists the characters with
// that many strokes; choosing one hands it to the Han-to-Viet window.
#pragma once

#include "windows/stripwindow.h"

class QLabel;

class StrokesWindow : public StripWindow {
    Q_OBJECT

public:
    explicit StrokesWindow(Session& session);

    // The window's title in the current language.
    static QString caption();

protected:
    void buildControls(QWidget* design) override;
    void retranslateUi() override;

private:
    QPointer<QLabel> caption_; // Label9
};
