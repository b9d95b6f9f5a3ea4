// The Han-to-Viet window: a character in the reading box lists its Vietnamese
// readings and shows the first one with its meanings at once. Other windows
// hand it a character through pendingHan, which it looks up each time it
// becomes active.
#pragma once

#include "windows/dictionarywindow.h"

class HanVietWindow : public DictionaryWindow {
    Q_OBJECT

public:
    explicit HanVietWindow(Session& session);

    // Looks pendingHan up again, when it holds a character.
    void lookUpPending();

protected:
    store::QueryStatus query(const QString& text, CandidateList& list) override;
    void lookedUp(const QString& text) override;
    void detailsShown(int slot) override;
    void meaningsPicked(const QString& selection) override;
    bool readingBoxAltKey(int key) override;
    void buildExtras(QWidget* design) override;
    void activated() override;
};
