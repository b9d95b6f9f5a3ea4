// The radical window: a radical's stroke count lists the radicals; choosing
// one and typing the strokes that remain lists its characters; choosing a
// character hands it to the Han-to-Viet window. Which step the window is in
// is read from its controls: an empty remaining-strokes box means radicals.
#pragma once

#include "windows/stripwindow.h"

class QLabel;

class RadicalWindow : public StripWindow {
    Q_OBJECT

public:
    explicit RadicalWindow(Session& session);

protected:
    void buildControls(QWidget* design) override;
    void choose(int slot) override;
    void switchToHanViet() override;

private:
    void radicalStrokesChanged(const QString& text);
    void remainingStrokesChanged(const QString& text);

    LookupCycle radicals_;
    LookupCycle characters_;
    QPointer<InputBox> textBox2_;
    QPointer<QLabel> label2_;
};
