// The Viet-to-Han window: a Vietnamese syllable typed into the reading box
// lists the characters read that way; F1 to F9 send one to the document. A
// meaning selected with the right button goes on to the Han-to-Viet window.
// Ctrl+Shift+C takes the document's selection in as a line; Enter then puts
// its characters in the selection's place.
#pragma once

#include "windows/dictionarywindow.h"

class VietHanWindow : public DictionaryWindow {
    Q_OBJECT

public:
    explicit VietHanWindow(Session& session);

    // The window's title in the current language.
    static QString caption();

protected:
    void retranslateUi() override;
};
