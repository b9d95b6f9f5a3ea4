// What every look-up window (and the editor) does as a window: it floats above
// other windows at its fixed place, is dragged by its background, checks the
// dictionary each time it becomes active, sends its input to the document on
// Shift+Enter, and after its close box is used builds its controls afresh at
// the next showing while keeping its own state.
#pragma once

#include "shell/windowplaces.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class Session;

class LookupWindow : public QWidget {
    Q_OBJECT

public:
    enum class Frame { Dialog, None };

    // Sizes and places are in twips; first says where the window opens
    // until the user moves it (the designed place, or beside the text).
    LookupWindow(Session& session, Frame frame, QSize clientTwips, QPoint placeTwips,
                 const QString& title,
                 WindowPlaces::FirstPlace first = WindowPlaces::FirstPlace::Designed);

    Session& session() const { return session_; }
    // The container that holds the controls of the current build.
    QWidget* design() const { return design_; }
    // The text Shift+Enter sends: the input box text as of its last change.
    virtual QString inputCopy() const { return QString(); }

protected:
    // Builds every control from its design values into design.
    virtual void buildControls(QWidget* design) = 0;
    // Runs after the dictionary check of an activation succeeded.
    virtual void activated() {}
    // Runs when the close box is used.
    virtual void unloaded() {}
    // Sets the title and the controls' texts in the current language: after
    // each build and at every QEvent::LanguageChange.
    virtual void retranslateUi() {}
    // Runs at a QEvent::LanguageChange, after retranslateUi: texts that
    // come from the dictionary in the interface's language are shown anew.
    virtual void languageChanged() {}
    // The pointer moved over the background or a digit label; at is in the
    // window's own coordinates (pixels).
    virtual void pointerMoved(QPoint at) { Q_UNUSED(at); }
    // The dictionary check on activation; false when the program is ending.
    virtual bool checkDictionary();

    // Builds the controls (again); subclasses call it once their state exists.
    void rebuild();
    // Pointer moves over w drag the window (its background, digit labels).
    void dragWith(QWidget* w);
    // Sends inputCopy() to the document.
    void sendInput();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Session& session_;
    QPointer<QWidget> design_;
    bool rebuildPending_ = false;
    QPoint dragLast_;
};
