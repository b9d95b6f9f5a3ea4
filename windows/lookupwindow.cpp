/*
 * Base of the floating look-up windows: the constructor fixes flags, font and geometry and
 * attaches a PlaceKeeper, while the controls are made later by rebuild into a fresh design
 * container through the subclass's buildControls. eventFilter watches every control of that
 * container and every widget given to dragWith, turning Shift+Enter into sendInput and left-button
 * drags into window moves. Closing only marks a rebuild as pending and calls unloaded; the next
 * showEvent builds the controls again before the window appears. Each activation runs the
 * dictionary check before activated.
 */
#include "windows/lookupwindow.h"

#include "shell/session.h"
#include "windows/placekeeper.h"
#include "windows/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

LookupWindow::LookupWindow(Session& session, Frame frame, QSize clientTwips, QPoint placeTwips,
                           const QString& title, WindowPlaces::FirstPlace first)
    : QWidget(nullptr), session_(session) {
    // Both frames stay on top; CustomizeWindowHint drops the default title-bar buttons, so a
    // Dialog frame has a title and a close button only.
    Qt::WindowFlags flags = Qt::WindowStaysOnTopHint;
    if (frame == Frame::None)
        flags |= Qt::Window | Qt::FramelessWindowHint;
    else
        flags |=
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(title);
    QFont windowFont(QStringLiteral("Times New Roman"));
    windowFont.setPointSizeF(9.75);
    setFont(windowFont);
    // The client area opens at its fixed place, not where the window system would put it.
    setGeometry(
        twipsRect(placeTwips.x(), placeTwips.y(), clientTwips.width(), clientTwips.height()));
    // The size is fixed once the geometry is set, so the window cannot be resized.
    setFixedSize(size());
    // The keeper reads the window's size and place in its constructor, so it must come after
    // setGeometry; the window is its parent.
    new PlaceKeeper(this, session.places(), first);
}

bool LookupWindow::checkDictionary() {
    return session_.checkDictionary(tr("Cannot continue"));
}

void LookupWindow::rebuild() {
    // Deleting the old container deletes every control of the previous build; before the first
    // build design_ is null, and deleting null does nothing.
    delete design_;
    design_ = new QWidget(this);
    design_->setObjectName(QStringLiteral("design"));
    design_->setGeometry(rect());
    buildControls(design_);
    dragWith(design_);
    // Shift+Enter reaches the window whichever control has the focus.
    for (QWidget* child : design_->findChildren<QWidget*>())
        child->installEventFilter(this);
    design_->show();
}

void LookupWindow::dragWith(QWidget* w) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
    // The filter alone only catches Shift+Enter; this property is the mark that eventFilter
    // requires before it drags.
    w->setProperty("pelinartDrag", true);
}

void LookupWindow::sendInput() {
    session_.sender().send(inputCopy(), DocumentSender::Leave::Selected);
}

bool LookupWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked off so Shift with the keypad Enter also sends; returning
        // true keeps the key from the control.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            mods == Qt::ShiftModifier) {
            sendInput();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        if (!watched->property("pelinartDrag").toBool())
            break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // dragLast_ is updated on the press and on every move, so each move adds only the distance
        // since the last event: a press at (100,100) then a move to (105,98) moves the window by
        // (5,-2).
        const QPoint global = mouse->globalPosition().toPoint();
        // Only the left button alone drags; the window follows the pointer.
        if (event->type() == QEvent::MouseMove && mouse->buttons() == Qt::LeftButton)
            move(pos() + (global - dragLast_));
        dragLast_ = global;
        // Mouse tracking set in dragWith brings moves with no button held here too, so
        // pointerMoved also sees hovering.
        if (event->type() == QEvent::MouseMove)
            pointerMoved(mapFromGlobal(global));
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LookupWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        languageChanged();
    }
    // When the check returns false, activated is skipped.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        if (checkDictionary())
            activated();
    }
}

void LookupWindow::closeEvent(QCloseEvent* event) {
    // The flag makes the next showEvent build the controls afresh.
    rebuildPending_ = true;
    event->accept();
    unloaded();
}

void LookupWindow::showEvent(QShowEvent* event) {
    if (rebuildPending_) {
        rebuildPending_ = false;
        // The build comes before QWidget::showEvent, so the fresh controls are in place when the
        // window is shown.
        rebuild();
    }
    QWidget::showEvent(event);
}
