/*
 * Builds the widgets of a candidate strip and keeps them in step with a CandidateList. buildSlots
 * creates, for each of the slotCount slots, a button, a digit label and, optionally, a small text
 * label, plus the two paging buttons. SlotView then wires them: a slot click emits chosen with its
 * index, the paging buttons and PgDn/PgUp page the list and focus slot 0, and each changed signal
 * of the list runs refresh. Keys reach pageByKey through the view's filter on the slot buttons and
 * through an InputBox that has the view as its pager.
 */
#include "windows/slotview.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

SlotView::Widgets buildSlots(QWidget* design, const SlotLayout& layout) {
    SlotView::Widgets w;
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        const auto index = static_cast<size_t>(i);
        auto* slot = new QPushButton(design);
        // For i = 0 the button is "CommandButton1(0)" and its digit label reads "1", since the
        // digits count from one.
        slot->setObjectName(QStringLiteral("CommandButton1(%1)").arg(i));
        slot->setGeometry(layout.slot(i));
        slot->setFont(layout.slotFont);
        auto* digit = new QLabel(QString::number(i + 1), design);
        digit->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        digit->setGeometry(layout.digit(i));
        digit->setAlignment(Qt::AlignCenter);
        digit->setFont(layout.digitFont);
        w.buttons[index] = slot;
        w.digits[index] = digit;
        // An empty secondary function means no small texts; those entries stay null, which refresh
        // checks.
        if (layout.secondary) {
            auto* secondary = new QLabel(design);
            secondary->setObjectName(QStringLiteral("Label7(%1)").arg(i));
            secondary->setGeometry(layout.secondary(i));
            if (layout.secondaryFramed) {
                secondary->setFrameShape(QFrame::Box);
                secondary->setFont(layout.digitFont);
            } else {
                // A tag over the slot's corner: the clicks go to the slot.
                secondary->setAttribute(Qt::WA_TransparentForMouseEvents);
                QFont tag = layout.digitFont;
                // An unframed tag takes the digit font at 6.5 points; a framed one keeps the digit
                // font as it is.
                tag.setPointSizeF(6.5);
                secondary->setFont(tag);
            }
            secondary->setAlignment(Qt::AlignCenter);
            w.secondary[index] = secondary;
        }
    }
    w.previous = new QPushButton(QStringLiteral("<"), design);
    w.previous->setObjectName(QStringLiteral("tiep2"));
    w.previous->setGeometry(layout.previous);
    w.next = new QPushButton(QStringLiteral(">"), design);
    w.next->setObjectName(QStringLiteral("tiep1"));
    w.next->setGeometry(layout.next);
    return w;
}

void colourDigit(QLabel* digit, bool filled) {
    QPalette palette = digit->palette();
    const QColor colour = filled ? QColor(0, 0, 255) : QColor(0, 0, 0);
    // An unchanged colour skips setPalette, so repeated refreshes do not reset the palette.
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    digit->setPalette(palette);
}

SlotView::SlotView(CandidateList& list, const Widgets& widgets, QObject* parent)
    : QObject(parent), list_(list), widgets_(widgets) {
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        QPushButton* button = slot(i);
        // The filter catches key releases on the slots for paging.
        button->installEventFilter(this);
        // i is captured by value, so each button emits its own index.
        connect(button, &QPushButton::clicked, this, [this, i] { emit chosen(i); });
    }
    connect(widgets_.next, &QPushButton::clicked, this, [this] {
        list_.nextPage(CandidateList::Source::Button);
        focusFirstSlot();
    });
    connect(widgets_.previous, &QPushButton::clicked, this, [this] {
        list_.previousPage();
        focusFirstSlot();
    });
    connect(&list_, &CandidateList::changed, this, &SlotView::refresh);
    // The first refresh shows the list's state before any changed signal arrives.
    refresh();
}

void SlotView::refresh() {
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        const auto index = static_cast<size_t>(i);
        const QString& caption = list_.caption(i);
        // Each text, small text and tip is set only when it differs from what the widget shows.
        if (widgets_.buttons[index]->text() != caption)
            widgets_.buttons[index]->setText(caption);
        if (QLabel* label = widgets_.secondary[index];
            label && label->text() != list_.secondaryText(i))
            label->setText(list_.secondaryText(i));
        if (const QString tip = list_.toolTip(i); widgets_.buttons[index]->toolTip() != tip)
            widgets_.buttons[index]->setToolTip(tip);
        // A slot counts as filled when its caption is not empty.
        colourDigit(widgets_.digits[index], !caption.isEmpty());
    }
    widgets_.next->setEnabled(list_.nextEnabled());
    widgets_.previous->setEnabled(list_.previousEnabled());
}

void SlotView::focusFirstSlot() {
    slot(0)->setFocus(Qt::OtherFocusReason);
}

int SlotView::slotOf(const QObject* widget) const {
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        if (slot(i) == widget)
            return i;
    }
    // Any widget that is not a slot button, such as a digit label, gives -1.
    return -1;
}

bool SlotView::pageByKey(const QKeyEvent* event) {
    if (event->key() == Qt::Key_PageDown) {
        if (list_.nextEnabled()) {
            list_.nextPage(CandidateList::Source::Key);
            focusFirstSlot();
        }
        // PgDn is consumed even when there is no next page, so the box that passed it on never
        // sees it.
        return true;
    }
    if (event->key() == Qt::Key_PageUp) {
        if (list_.previousEnabled()) {
            list_.previousPage();
            focusFirstSlot();
        }
        return true;
    }
    return false;
}

bool SlotView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && slotOf(watched) >= 0) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated releases are let through, so a held key pages once, at its real release.
        if (!key->isAutoRepeat() && pageByKey(key))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
