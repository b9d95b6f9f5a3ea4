#include "windows/stripwindow.h"

#include "shell/fontsetup.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "windows/inputbox.h"
#include "windows/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QFont arial(qreal points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

QFrame* line(QWidget* parent, QRect r) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(r);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, parent->palette().color(QPalette::Shadow).lighter(250));
    frame->setPalette(p);
    return frame;
}

} // namespace

StripWindow::StripWindow(Session& session, int heightTwips, const QString& objectName)
    : LookupWindow(session, Frame::None, QSize(9510, heightTwips), QPoint(1755, 1875),
                   QStringLiteral("MoriVan 2.0 - DOD")),
      heightTwips_(heightTwips) {
    setObjectName(objectName);
}

QString StripWindow::inputCopy() const {
    return hiddenCopy_;
}

void StripWindow::buildStrip(QWidget* design, const StripDesign& strip) {
    SlotView::Widgets w;
    const QFont slotFont = hanFont(QStringLiteral("Arial Unicode MS"), 27.75);
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        const int left = 1320 + 870 * i;
        auto* slot = new QPushButton(design);
        slot->setObjectName(QStringLiteral("CommandButton1(%1)").arg(i));
        slot->setGeometry(twipsRect(left, 90, 825, 855));
        slot->setFont(slotFont);
        auto* digit = new QLabel(QString::number(i + 1), design);
        digit->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        digit->setGeometry(twipsRect(left + (825 - 345) / 2, 1005, 345, 195));
        digit->setAlignment(Qt::AlignCenter);
        digit->setFont(arial(9.75));
        dragWith(digit);
        auto* secondary = new QLabel(design);
        secondary->setObjectName(QStringLiteral("Label7(%1)").arg(i));
        secondary->setGeometry(twipsRect(left, strip.secondaryTop, 825, 300));
        secondary->setFrameShape(QFrame::Box);
        secondary->setAlignment(Qt::AlignCenter);
        secondary->setFont(arial(9.75));
        w.buttons[static_cast<size_t>(i)] = slot;
        w.digits[static_cast<size_t>(i)] = digit;
        w.secondary[static_cast<size_t>(i)] = secondary;
    }
    w.previous = new QPushButton(QStringLiteral("<"), design);
    w.previous->setObjectName(QStringLiteral("tiep2"));
    w.previous->setGeometry(twipsRect(9180, strip.previousTop, 225, 195));
    w.next = new QPushButton(QStringLiteral(">"), design);
    w.next->setObjectName(QStringLiteral("tiep1"));
    w.next->setGeometry(twipsRect(9180, strip.nextTop, 225, 195));

    auto* toHanViet = new QPushButton(QStringLiteral("l"), design);
    toHanViet->setObjectName(QStringLiteral("CommandButton2"));
    toHanViet->setGeometry(twipsRect(9150, 90, 255, 855));
    toHanViet->setFont(arial(14.25));
    toHanViet->setFocusPolicy(Qt::NoFocus);
    toHanViet->setToolTip(QStringLiteral("Han-to-Viet dictionary"));
    QPalette p = toHanViet->palette();
    p.setColor(QPalette::ButtonText, strip.switchColour);
    toHanViet->setPalette(p);
    connect(toHanViet, &QPushButton::clicked, this, [this] { switchToHanViet(); });

    // A one-line frame.
    const int h = heightTwips_;
    line(design, twipsRect(0, 0, 9495, 15));
    line(design, twipsRect(0, 0, 15, h));
    line(design, QRect(twipsToPixels(9495) - 1, 0, 1, twipsToPixels(h)));
    line(design, QRect(0, twipsToPixels(h) - 1, twipsToPixels(9495), 1));

    // Fresh controls start empty; the rows and the page are kept.
    list_.resetView();
    slots_ = new SlotView(list_, w, design);
    connect(slots_, &SlotView::chosen, this, [this](int slot) { choose(slot); });
}

void StripWindow::wireInputBox(InputBox* box) {
    box->setPager(slots_);
}

void StripWindow::handOver() {
    hide();
    session().windows().show(WindowKind::HanViet, WindowRegistry::Mode::Modeless);
}

void StripWindow::activated() {
    if (textBox1_)
        textBox1_->setFocus(Qt::ActiveWindowFocusReason);
}

void StripWindow::unloaded() {
    // The board takes over when this window is closed.
    if (QWidget* board = session().windows().instance(WindowKind::Board)) {
        board->show();
        board->raise();
        board->activateWindow();
    }
}
