/*
 * Input box whose mouse and key handling depend on its click rule, an optional pager and an
 * optional composer. Under Plain every mouse event goes to QLineEdit; under the other rules a
 * press selects the whole text through selectWhole, and moves are swallowed, so there is no drag
 * selection or cursor placement. A key release that is not an auto-repeat goes first to the pager,
 * which consumes PgDn and PgUp. A press of one printable character with no Ctrl, Alt or Meta is
 * offered to the composer, which may rewrite the text before the cursor.
 */
#include "windows/inputbox.h"

#include "spelling/vietcomposer.h"
#include "windows/slotview.h"

#include <QKeyEvent>
#include <QMouseEvent>

InputBox::InputBox(QWidget* parent, ClickRule rule) : QLineEdit(parent), rule_(rule) {}

void InputBox::selectWhole() {
    // The focus comes first so the selection is shown and the next keystroke replaces it.
    setFocus(Qt::MouseFocusReason);
    setSelection(0, static_cast<int>(text().size()));
}

void InputBox::mousePressEvent(QMouseEvent* event) {
    if (rule_ == ClickRule::Plain) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    // buttons() is compared as a whole set, so under LeftSelectsAll a press with left and right
    // held together does not select.
    if (rule_ == ClickRule::AnySelectsAllReleaseEmpties || event->buttons() == Qt::LeftButton)
        selectWhole();
    event->accept();
}

void InputBox::mouseReleaseEvent(QMouseEvent* event) {
    if (rule_ == ClickRule::Plain) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // The whole text is selected on press only until the release clears the box, so a click leaves
    // it empty.
    if (rule_ == ClickRule::AnySelectsAllReleaseEmpties)
        clear();
    event->accept();
}

void InputBox::mouseMoveEvent(QMouseEvent* event) {
    if (rule_ == ClickRule::Plain)
        QLineEdit::mouseMoveEvent(event);
    else
        event->accept();
}

void InputBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Outside Plain a double click counts as another press, so QLineEdit's word selection never
    // happens.
    if (rule_ == ClickRule::Plain)
        QLineEdit::mouseDoubleClickEvent(event);
    else
        mousePressEvent(event);
}

void InputBox::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases skip the pager, so a held PgDn pages once, at the final real release.
    if (event->isAutoRepeat()) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    if (pager_ && pager_->pageByKey(event))
        return;
    QLineEdit::keyReleaseEvent(event);
}

void InputBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool plainKey =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    // Any other key, or one the composer gives no result for, falls through to QLineEdit.
    if (composer_ && plainKey && typed.size() == 1 && typed.front().isPrint()) {
        // The typed key replaces the selection, as it would without composing.
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int end =
            hasSelectedText() ? start + static_cast<int>(selectedText().size()) : cursorPosition();
        const QString before = text().left(start);
        if (const auto composed = composer_->compose(before, typed.front())) {
            const QString rest = text().mid(end);
            // A maxLength of zero or less counts as no limit; when the result would be too long
            // the text is left as it was, but the key is still accepted and so dropped.
            if (maxLength() <= 0 || composed->size() + rest.size() <= maxLength()) {
                // One change of the text, so one look-up per keystroke.
                setText(*composed + rest);
                // The cursor goes right after the composed part, with the rest of the text after
                // it.
                setCursorPosition(static_cast<int>(composed->size()));
            }
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
