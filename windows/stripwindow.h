// What the stroke-count and radical windows show: a thin borderless strip
// with count boxes, nine candidate slots with their digits and small texts,
// the paging buttons and the "l" button that goes to the Han-to-Viet window.
// What they do is the controller's (shell/stripcontroller.h).
#pragma once

#include "shell/stripcontroller.h"
#include "windows/inputbox.h"
#include "windows/lookupwindow.h"
#include "windows/slotview.h"

#include <QPointer>
#include <QPushButton>
#include <memory>

class StripWindow : public LookupWindow, public StripView {
    Q_OBJECT

public:
    StripWindow(Session& session, int heightTwips, const QString& objectName, const QString& title);
    ~StripWindow() override;

    StripController& controller() const { return *controller_; }
    CandidateList& candidates() const { return controller_->candidates(); }
    QString inputCopy() const override { return controller_->inputCopy(); }

    // StripView
    void focusCountBox(int box) override;
    void hideWindow() override;

protected:
    struct StripDesign {
        int secondaryTop; // top of the small texts under the digits
        int previousTop;  // tops of the "<" and ">" buttons
        int nextTop;
        QColor switchColour; // the "l" button's text
    };
    void setController(std::unique_ptr<StripController> controller);
    // Builds the slots, digits, small texts, paging buttons, "l" button and frame.
    void buildStrip(QWidget* design, const StripDesign& strip);
    // A count box (two digits) that reports its changes to the controller as box.
    InputBox* countBox(QWidget* design, int box, const QString& name, QRect geometry,
                       const QFont& font);

    void activated() override;
    void unloaded() override;

    SlotView* slotView() const { return slots_; }
    // The texts of the shared controls; windows add the title and their own.
    void retranslateUi() override;

private:
    std::unique_ptr<StripController> controller_;
    std::array<QPointer<InputBox>, 2> countBoxes_;
    QPointer<SlotView> slots_;
    QPointer<QPushButton> toHanViet_; // CommandButton2
    int heightTwips_;
};
