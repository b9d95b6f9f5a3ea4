// What the stroke-count and radical windows share: a thin borderless strip
// with an input box, nine candidate slots with their digits and small texts,
// the paging buttons and the "l" button that goes to the Han-to-Viet window.
#pragma once

#include "lookup/candidatelist.h"
#include "lookup/lookupcycle.h"
#include "windows/inputbox.h"
#include "windows/lookupwindow.h"
#include "windows/slotview.h"

#include <QPointer>
class QLabel;
class QPushButton;

class StripWindow : public LookupWindow {
    Q_OBJECT

public:
    StripWindow(Session& session, int heightTwips, const QString& objectName);

    CandidateList& candidates() { return list_; }
    QString inputCopy() const override;

protected:
    struct StripDesign {
        int secondaryTop; // top of the small texts under the digits
        int previousTop;  // tops of the "<" and ">" buttons
        int nextTop;
        QColor switchColour; // the "l" button's text
    };
    // Builds the slots, digits, small texts, paging buttons, "l" button and frame.
    void buildStrip(QWidget* design, const StripDesign& strip);
    // Wires an input box: look-up on change, paging keys, click rule.
    void wireInputBox(InputBox* box);

    // The click on slot i.
    virtual void choose(int slot) = 0;
    // The "l" button.
    virtual void switchToHanViet() = 0;

    // Hands a character to the Han-to-Viet window: hide, show it modeless.
    void handOver();

    void activated() override;
    void unloaded() override;

    InputBox* textBox1() const { return textBox1_; }
    SlotView* slotView() const { return slots_; }

    CandidateList list_;
    QString hiddenCopy_; // TextBox3: the input as of its last change
    QPointer<InputBox> textBox1_;
    QPointer<SlotView> slots_;
    int heightTwips_;
};
