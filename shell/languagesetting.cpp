/*
 * Keeps the interface language in the settings under one key and installs its translations, either
 * when the user chooses or from the kept choice at start.
 */
#include "shell/languagesetting.h"

#include <QSettings>

namespace {

const QString key = QStringLiteral("interface/language");

} // namespace

i18n::Language LanguageSetting::load() {
    return i18n::languageNamed(QSettings().value(key).toString());
}

void LanguageSetting::choose(i18n::Language language) {
    QSettings().setValue(key, i18n::languageKey(language));
    i18n::Translations::install(language);
}

void LanguageSetting::apply() {
    i18n::Translations::install(load());
}
