// The radical window: a radical's stroke count lists the radicals; choosing
// one and typing the strokes that remain lists its characters; choosing a
// character hands it to the Han-to-Viet window. An empty remaining-strokes
// box means the window is at its first step.
#pragma once

#include "windows/stripwindow.h"

class QLabel;

class RadicalWindow : public StripWindow, public RadicalController::Steps {
    Q_OBJECT

public:
    explicit RadicalWindow(Session& session);

    // The window's title in the current language.
    static QString caption();

    // RadicalController::Steps
    void clearRemaining() override;
    QString remainingText() const override;
    void showRadical(const QString& radical) override;

protected:
    void buildControls(QWidget* design) override;
    void retranslateUi() override;

private:
    RadicalController* radicals_;
    QPointer<InputBox> remainingBox_; // TextBox2
    QPointer<QLabel> radicalLabel_;   // Label2
    QPointer<QLabel> caption_;        // Label8
};
