/*
 * Shared base of the strip look-up windows: a frameless window of fixed width whose subclass calls
 * buildStrip, then countBox, from its buildControls. buildStrip lays out the slot row, the
 * Han-to-Viet button and a one-pixel frame, resets the candidate view and makes the SlotView whose
 * chosen signal goes to the controller. countBox makes two-character boxes that page through that
 * SlotView and report each text change, with the box's index, to the controller. setController
 * must run before the first rebuild, since every handler goes through controller_. Each activation
 * focuses count box 0, and closing shows the board.
 */
#include "windows/stripwindow.h"

#include "shell/fontsetup.h"
#include "shell/session.h"
#include "windows/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QFrame* line(QWidget* parent, QRect r) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(r);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    // The line colour is the parent's shadow colour made 2.5 times lighter.
    p.setColor(QPalette::Window, parent->palette().color(QPalette::Shadow).lighter(250));
    frame->setPalette(p);
    return frame;
}

int slotLeft(int i) {
    // Slots are 825 twips wide and 870 apart, leaving 45 between them: slot 0 starts at 1320 and
    // slot 8 at 8280, ending at 9105, just left of the Han-to-Viet button at 9150.
    return 1320 + 870 * i;
}
QRect rowSlot(int i) {
    return twipsRect(slotLeft(i), 90, 825, 855);
}
QRect rowDigit(int i) {
    // The 345-wide digit is centred under its slot: (825 - 345) / 2 = 240, so digit 0 starts at
    // 1560.
    return twipsRect(slotLeft(i) + (825 - 345) / 2, 1005, 345, 195);
}

} // namespace

StripWindow::StripWindow(Session& session, int heightTwips, const QString& objectName,
                         const QString& title)
    : LookupWindow(session, Frame::None, QSize(9510, heightTwips), QPoint(1755, 1875), title,
                   WindowPlaces::FirstPlace::BottomRight),
      heightTwips_(heightTwips) {
    setObjectName(objectName);
}

StripWindow::~StripWindow() = default;

void StripWindow::setController(std::unique_ptr<StripController> controller) {
    controller_ = std::move(controller);
}

void StripWindow::buildStrip(QWidget* design, const StripDesign& strip) {
    SlotView::Widgets w = buildSlots(
        design, {.slot = rowSlot,
                 .digit = rowDigit,
                 .secondary = [top = strip.secondaryTop](
                                  int i) { return twipsRect(slotLeft(i), top, 825, 300); },
                 .slotFont = hanFont(QStringLiteral("Arial Unicode MS"), 27.75),
                 .digitFont = namedFont(QStringLiteral("Arial"), 9.75),
                 .previous = twipsRect(9180, strip.previousTop, 225, 195),
                 .next = twipsRect(9180, strip.nextTop, 225, 195)});
    // Besides the background, the digit labels also drag the window.
    for (QLabel* digit : w.digits)
        dragWith(digit);

    auto* toHanViet = new QPushButton(QStringLiteral("l"), design);
    toHanViet_ = toHanViet;
    toHanViet->setObjectName(QStringLiteral("CommandButton2"));
    toHanViet->setGeometry(twipsRect(9150, 90, 255, 855));
    toHanViet->setFont(namedFont(QStringLiteral("Arial"), 14.25));
    // With no focus the button leaves the focus in the count box when clicked.
    toHanViet->setFocusPolicy(Qt::NoFocus);
    QPalette p = toHanViet->palette();
    p.setColor(QPalette::ButtonText, strip.switchColour);
    toHanViet->setPalette(p);
    connect(toHanViet, &QPushButton::clicked, this, [this] { controller_->switchToHanViet(); });

    // A one-line frame.
    const int h = heightTwips_;
    line(design, twipsRect(0, 0, 9495, 15));
    line(design, twipsRect(0, 0, 15, h));
    // The right and bottom edges are set in pixels on the last column and row, so they stay one
    // pixel thick; the top and left lines are 15 twips.
    line(design, QRect(twipsToPixels(9495) - 1, 0, 1, twipsToPixels(h)));
    line(design, QRect(0, twipsToPixels(h) - 1, twipsToPixels(9495), 1));

    // Fresh controls start empty; the rows and the page are kept.
    candidates().resetView();
    slots_ = new SlotView(candidates(), w, design);
    connect(slots_, &SlotView::chosen, this, [this](int slot) { controller_->choose(slot); });
}

InputBox* StripWindow::countBox(QWidget* design, int box, const QString& name, QRect geometry,
                                const QFont& font) {
    auto* input = new InputBox(design);
    input->setObjectName(name);
    input->setGeometry(geometry);
    input->setFont(font);
    // A box holds at most two characters.
    input->setMaxLength(2);
    // slots_ belongs to the current build, so buildStrip must have run before this.
    input->setPager(slots_);
    connect(input, &QLineEdit::textChanged, this,
            [this, box](const QString& text) { controller_->countChanged(box, text); });
    // The box is recorded for focusCountBox and for activated.
    countBoxes_.at(static_cast<size_t>(box)) = input;
    return input;
}

void StripWindow::retranslateUi() {
    if (toHanViet_)
        toHanViet_->setToolTip(tr("Han-to-Viet dictionary"));
}

void StripWindow::focusCountBox(int box) {
    if (InputBox* input = countBoxes_.at(static_cast<size_t>(box)))
        input->setFocus(Qt::OtherFocusReason);
}

void StripWindow::hideWindow() {
    hide();
}

void StripWindow::activated() {
    // After a passed dictionary check, typing goes straight into the first count box.
    if (InputBox* input = countBoxes_[0])
        input->setFocus(Qt::ActiveWindowFocusReason);
}

void StripWindow::unloaded() {
    // The board takes over when this window is closed.
    session().navigator().show(WindowKind::Board, Navigator::Mode::Modeless);
}
