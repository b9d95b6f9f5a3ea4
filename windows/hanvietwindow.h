// The Han-to-Viet window: a character in the reading box lists its Vietnamese
// readings and shows the first one with its meanings at once. Other windows
// hand it a character, which it looks up each time it becomes active.
// Ctrl+Shift+R sets readings above the characters selected in the document.
#pragma once

#include "windows/dictionarywindow.h"

class HanVietWindow : public DictionaryWindow {
    Q_OBJECT

public:
    explicit HanVietWindow(Session& session);

    // The window's title in the current language.
    static QString caption();

protected:
    void buildExtras(QWidget* design) override;
    void retranslateUi() override;

private:
    QPointer<QPushButton> radicalsButton_; // CommandButton2
    QPointer<QPushButton> strokesButton_;  // CommandButton3
};
