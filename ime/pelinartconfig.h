// PelinartConfig: the input method's options, shown by fcitx5's configuration
// tool. Labels go through gettext (domain pelinart-fcitx5).
#pragma once

#include <fcitx-config/configuration.h>
#include <fcitx-utils/i18n.h>

namespace ime {

FCITX_CONFIGURATION(PelinartConfig, fcitx::Option<bool> learn{this, "LearnChoices",
                                                              _("Learn from my choices"), true};
                    // Acts once when turned on, then turns itself off again.
                    fcitx::Option<bool> forget{this, "ForgetChoices", _("Forget what I chose"),
                                               false};);

} // namespace ime
