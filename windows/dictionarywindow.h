// What the two dictionary windows share: the banner, "Switch" and "Hide", the
// reading box with its look-up at every change, the large character or
// reading of the slot last clicked, the meanings, nine slots in one column
// with their digits and paging buttons, the keys that send a slot to the
// document (F1 to F9, and 1 to 9 on a slot), the Alt commands, the slot font
// switch and the unseen second reading box. Each window adds its query, its
// hand-over of a selected meaning and its own keys and buttons.
#pragma once

#include "lookup/candidatelist.h"
#include "lookup/lookupcycle.h"
#include "shell/windowregistry.h"
#include "windows/inputbox.h"
#include "windows/lookupwindow.h"
#include "windows/slotview.h"
#include "windows/toolbar.h"

#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRect>

class DictionaryWindow : public LookupWindow {
    Q_OBJECT

public:
    // TextBox1, the reading box.
    InputBox* readingBox() const { return textBox1_; }
    // TextBox2, the meanings of the slot last clicked.
    QPlainTextEdit* meaningsBox() const { return textBox2_; }
    // Puts text into the reading box (within its length), which looks it up.
    void lookUpText(const QString& text);

    CandidateList& candidates() { return list_; }
    // TextBox3: the reading box text as of its last change.
    QString inputCopy() const override { return hiddenCopy_; }

    // Sends the caption of slot i of the page shown to the document, in the
    // first character font, then selects the whole reading.
    void sendCandidate(int slot);
    // The click on slot i: its meanings and its text shown large.
    void showDetails(int slot);
    // Focus to the reading box with its whole text selected.
    void selectReading();

protected:
    // What differs between the two windows' designs (twips, points).
    struct Design {
        int readingWidth;       // TextBox1
        int readingLimit;       // characters the reading box takes; 0: no limit
        QRect detailRect;       // TextBox6
        qreal detailPoints;     // TextBox6
        qreal slotPoints;       // CommandButton1(i)
        QColor lineColour;      // the frame below the banner
        QColor bannerColour;    // the banner's own colour
        QString bannerMotto;    // the banner's second line
        WindowKind otherWindow; // where "Switch" goes
        bool takesSyllable;     // Telex or VNI compose in the reading box
    };
    enum class KeySource { Slot, SecondBox };

    DictionaryWindow(Session& session, const QString& objectName, Design design);

    // The window's query on the trimmed reading; fills the list.
    virtual store::QueryStatus query(const QString& text, CandidateList& list) = 0;
    // Runs after each look-up of the reading box.
    virtual void lookedUp(const QString& text) { Q_UNUSED(text); }
    // Runs after a slot was clicked and its details shown.
    virtual void detailsShown(int slot) { Q_UNUSED(slot); }
    // Right-button release over a non-empty selection of the meanings.
    virtual void meaningsPicked(const QString& selection) = 0;
    // Alt + key on the reading box; true when the key is one of this window's.
    virtual bool readingBoxAltKey(int key) = 0;
    // Controls only one of the windows has.
    virtual void buildExtras(QWidget* design) { Q_UNUSED(design); }

    void buildControls(QWidget* design) override;
    void activated() override;
    // The toolbar's hover highlight follows the pointer over the background.
    void pointerMoved(QPoint at) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Hides this window, then shows another one.
    void switchTo(WindowKind kind, WindowRegistry::Mode mode);
    // Alt + letter on a slot or in the second reading box.
    void altCommand(int key, KeySource source);
    // Alt+F: the slots change between the two candidate fonts; "Switch" is
    // hidden while they use the second.
    void switchSlotFont();
    // Shows text and its first meaning in the detail boxes, meanings from
    // their start.
    void showDetailText(const QString& text, const QString& meanings);
    // The text cut to the reading box's length, whole characters only.
    QString withinLimit(const QString& text) const;

    QPushButton* switchButton() const { return command2_; }
    SlotView* slotView() const { return slots_; }

private:
    void readingChanged(const QString& text);
    void secondReadingChanged();
    void send(int slot, QLineEdit* selectAfter);
    bool keyPressed(QObject* watched, const QKeyEvent* key);
    bool keyReleased(QObject* watched, const QKeyEvent* key);

    Design design_;
    CandidateList list_;
    LookupCycle cycle_;
    QString hiddenCopy_; // TextBox3

    QPointer<InputBox> textBox1_;
    QPointer<QPlainTextEdit> textBox2_;
    QPointer<QLineEdit> textBox6_;
    QPointer<QLineEdit> text5_;
    QPointer<QPushButton> command2_;
    QPointer<SlotView> slots_;
    QPointer<Toolbar> toolbar_; // Picture5 to Picture11
};
