// The view of a CandidateList: nine slot buttons with their digit labels (and,
// in the stroke windows, the small texts under them) and the two paging buttons.
#pragma once

#include "lookup/candidatelist.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

class SlotView : public QObject {
    Q_OBJECT

public:
    struct Widgets {
        std::array<QPushButton*, CandidateList::slotCount> buttons{};
        std::array<QLabel*, CandidateList::slotCount> digits{};
        std::array<QLabel*, CandidateList::slotCount> secondary{}; // may be null
        QPushButton* next = nullptr;
        QPushButton* previous = nullptr;
    };

    SlotView(CandidateList& list, const Widgets& widgets, QObject* parent);

    // Shows the list's captions and states on the widgets.
    void refresh();
    // PgDn / PgUp (on key release) page the list when the matching button is
    // enabled, then the focus goes to slot 0. True when the key was one of them.
    bool pageByKey(const QKeyEvent* event);
    void focusFirstSlot();
    int slotOf(const QObject* widget) const;
    QPushButton* slot(int i) const { return widgets_.buttons.at(static_cast<size_t>(i)); }

signals:
    // A slot was clicked.
    void chosen(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CandidateList& list_;
    Widgets widgets_;
};

// Where a strip of slots goes: the nine slot buttons, their digit labels and
// (in the stroke windows) small texts, and the two paging buttons.
struct SlotLayout {
    std::function<QRect(int i)> slot;
    std::function<QRect(int i)> digit;
    std::function<QRect(int i)> secondary; // none when empty
    bool secondaryFramed = true;           // a box around each small text
    QFont slotFont;
    QFont digitFont;
    QRect previous;
    QRect next;
};
// Creates the strip's widgets in design, named as the designs name them
// ("CommandButton1(i)", "Label1(i)", "Label7(i)", "tiep2", "tiep1").
SlotView::Widgets buildSlots(QWidget* design, const SlotLayout& layout);

// The nine digit labels "1" to "9": blue while their slot holds a candidate,
// black while it is empty.
void colourDigit(QLabel* digit, bool filled);
