#include "lookup/inputbox.h"

#include "lookup/slotview.h"

#include <QKeyEvent>
#include <QMouseEvent>

InputBox::InputBox(QWidget* parent, ClickRule rule) : QLineEdit(parent), rule_(rule) {}

void InputBox::selectWhole() {
    setFocus(Qt::MouseFocusReason);
    setSelection(0, static_cast<int>(text().size()));
}

void InputBox::mousePressEvent(QMouseEvent* event) {
    if (rule_ == ClickRule::AnySelectsAllReleaseEmpties || event->buttons() == Qt::LeftButton)
        selectWhole();
    event->accept();
}

void InputBox::mouseReleaseEvent(QMouseEvent* event) {
    if (rule_ == ClickRule::AnySelectsAllReleaseEmpties)
        clear();
    event->accept();
}

void InputBox::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void InputBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void InputBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    if (pager_ && pager_->pageByKey(event))
        return;
    emit keyReleased(event);
    QLineEdit::keyReleaseEvent(event);
}
