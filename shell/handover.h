// The character the Han-to-Viet window looks up when it is next activated:
// other windows hand one over, and the window keeps its own last look-up
// here, so that showing it again shows the same character.
#pragma once

#include "shell/navigator.h"

#include <QString>

class HandOver {
public:
    explicit HandOver(Navigator& navigator) : navigator_(navigator) {}

    // Hands han to the Han-to-Viet window and shows it beside the others.
    // The caller hides itself first when it gives way.
    void toHanViet(const QString& han) {
        pending_ = han;
        navigator_.show(WindowKind::HanViet, Navigator::Mode::Modeless);
    }
    // What the Han-to-Viet window last looked up, kept for its next activation.
    void remember(const QString& han) { pending_ = han; }
    const QString& pending() const { return pending_; }

private:
    Navigator& navigator_;
    QString pending_;
};
