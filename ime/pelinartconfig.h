// PelinartConfig: the input method's options, shown by fcitx5's configuration
// tool. Labels go through gettext (domain pelinart-fcitx5).
#pragma once

#include <fcitx-config/configuration.h>
#include <fcitx-utils/i18n.h>

namespace ime {

FCITX_CONFIGURATION(
    PelinartConfig,
    fcitx::Option<bool> learn{this, "LearnChoices", _("Learn from my choices"), true};
    // On: the picks are saved where the program reads them, and the program's
    // picks count here too. Off: they stay the input method's own.
    fcitx::Option<bool> share{this, "ShareWithProgram", _("Share my choices with the program"),
                              true};
    // Acts once when turned on, then turns itself off again.
    fcitx::Option<bool> forget{this, "ForgetChoices", _("Forget what I chose"), false};
    // Space separates syllables and the line converts as a whole (on: whole
    // lines come out right more often than a syllable at a time).
    fcitx::Option<bool> phrases{this, "ConvertPhrases", _("Convert whole phrases"), true};
    // ， 。 ： ； ！ ？ for the marks typed after Han and Nôm text (off: as typed).
    fcitx::Option<bool> fullWidth{this, "FullWidthMarks",
                                  _("Full-width punctuation (，。：；！？)"), false};);

} // namespace ime
