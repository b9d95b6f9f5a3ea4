// The language the user chose in the board's menu (the system's, Vietnamese
// or English), kept across runs in the settings, and applied to the texts.
#pragma once

#include "i18n/language.h"

class LanguageSetting {
public:
    // The kept choice; System when none was made.
    static i18n::Language load();
    // Keeps the choice and shows the texts in it at once: every window gets
    // a QEvent::LanguageChange.
    static void choose(i18n::Language language);
    // Shows the texts in the kept choice (at start).
    static void apply();
};
