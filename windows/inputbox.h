// A look-up window's input box: every change of its text runs the window's
// look-up; a click selects the whole text so the next keystroke replaces it;
// PgDn and PgUp page the candidate list.
#pragma once

#include "windows/slotview.h"

#include <QLineEdit>
#include <QPointer>
namespace spelling {
class VietComposer;
}

class InputBox : public QLineEdit {
    Q_OBJECT

public:
    enum class ClickRule {
        LeftSelectsAll,              // a left click selects all; other buttons do nothing
        AnySelectsAllReleaseEmpties, // any button selects all, and its release empties the box
        Plain                        // an ordinary text box (the editor's fields)
    };

    explicit InputBox(QWidget* parent = nullptr, ClickRule rule = ClickRule::LeftSelectsAll);

    void setPager(SlotView* pager) { pager_ = pager; }
    // Composes Vietnamese from plain keystrokes (Telex or VNI) in a box that
    // takes a syllable; text from an input method or the clipboard is left as it is.
    void setComposer(const spelling::VietComposer* composer) { composer_ = composer; }
    void selectWhole();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClickRule rule_;
    QPointer<SlotView> pager_;
    const spelling::VietComposer* composer_ = nullptr;
};
