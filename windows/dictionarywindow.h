// What the two dictionary windows show: the banner, "Switch" and "Hide", the
// reading box, the large character or reading of the slot last clicked, the
// meanings, nine slots in one column with their digits and paging buttons,
// the toolbar and the unseen second reading box. What the keys and clicks do
// is the controller's (shell/dictionarycontroller.h); this class draws and
// forwards events. Each window adds its controller and its own buttons.
#pragma once

#include "shell/dictionarycontroller.h"
#include "windows/inputbox.h"
#include "windows/lookupwindow.h"
#include "windows/slotview.h"
#include "windows/toolbar.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <memory>

class DictionaryWindow : public LookupWindow, public DictionaryView {
    Q_OBJECT

public:
    ~DictionaryWindow() override;

    // TextBox1, the reading box.
    InputBox* readingBox() const { return readingBox_; }
    // TextBox2, the meanings of the slot last clicked.
    QPlainTextEdit* meaningsBox() const { return meaningsBox_; }
    // Puts text into the reading box (within its length), which looks it up.
    void lookUpText(const QString& text);

    // The line under the banner that says why a send did not arrive (or
    // another short notice); hidden when there is nothing to say.
    QLabel* noticeLine() const { return sendProblem_; }
    void showNotice(const QString& text);

    DictionaryController& controller() const { return *controller_; }
    CandidateList& candidates() const { return controller_->candidates(); }
    // TextBox3: the reading box text as of its last change.
    QString inputCopy() const override { return controller_->inputCopy(); }

    // DictionaryView
    QString readingText() const override;
    int readingCursor() const override;
    void setReadingText(const QString& text) override;
    void focusReading() override;
    void selectReading() override;
    bool readingSelected() const override;
    void focusSecondBox() override;
    void selectSecondBox() override;
    void focusFirstSlot() override;
    void focusSlot(int slot) override;
    void showDetail(const QString& text, const QString& meanings) override;
    void clearDetail() override;
    void showLine(const LineShown& line) override;
    void setSlotFamily(const QString& family) override;
    bool switchHidden() const override;
    void setSwitchHidden(bool hidden) override;
    void copyToClipboard(const QString& text) override;
    void hideWindow() override;
    void showNothingFound(const QString& line) override;

protected:
    // What differs between the two windows' designs (twips, points).
    struct Design {
        int readingWidth;    // TextBox1
        QRect detailRect;    // TextBox6
        qreal detailPoints;  // TextBox6
        qreal slotPoints;    // CommandButton1(i)
        QColor colour;       // the banner's colour and the frame below it
        QString bannerMotto; // the banner's second line
        bool takesSyllable;  // Telex or VNI compose in the reading box
    };

    DictionaryWindow(Session& session, const QString& objectName, const QString& title,
                     Design design);
    // Subclasses make their controller (with this window as its view) first.
    void setController(std::unique_ptr<DictionaryController> controller);

    // Controls only one of the windows has.
    virtual void buildExtras(QWidget* design) { Q_UNUSED(design); }

    void buildControls(QWidget* design) override;
    void activated() override;
    // The toolbar's hover highlight follows the pointer over the background.
    void pointerMoved(QPoint at) override;
    // The texts of the shared controls; windows add the title and their own.
    void retranslateUi() override;
    void languageChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPushButton* switchButton() const { return switchButton_; }
    SlotView* slotView() const { return slots_; }

private:
    DictionaryController::Control controlOf(const QObject* watched) const;
    // The notice line's own row: the window grows by it while it is shown.
    void setNoticeRowShown(bool shown);

    Design design_;
    std::unique_ptr<DictionaryController> controller_;

    QPointer<InputBox> readingBox_;        // TextBox1
    QPointer<QPlainTextEdit> meaningsBox_; // TextBox2
    QPointer<QLineEdit> detailBox_;        // TextBox6
    QPointer<QLineEdit> secondReadingBox_; // Text5
    QPointer<QPushButton> switchButton_;   // Command2
    QPointer<SlotView> slots_;
    QPointer<Toolbar> toolbar_; // Picture5 to Picture11
    QPointer<QLabel> sendProblem_;
    bool noticeRowShown_ = false;
    QPointer<QPushButton> hideButton_;     // Command1
    QPointer<QPushButton> previousButton_; // tiep2
    QPointer<QPushButton> nextButton_;     // tiep1
};
