// The language of the texts a user reads: the system's (its locale), or one
// chosen in the program. Vietnamese comes from translation files built into
// the program; English is the texts as written in the sources.
#pragma once

#include <QString>
#include <QStringList>

namespace i18n {

enum class Language { System, Vietnamese, English };

// How a choice is kept in the settings: "system", "vi" or "en".
QString languageKey(Language language);
// The choice a kept key names; System for anything else.
Language languageNamed(const QString& key);

// Whether a list of user interface languages, most wanted first (as
// QLocale::uiLanguages() gives them), asks for Vietnamese: the first that is
// Vietnamese or English decides, others are passed over (no translation).
bool asksForVietnamese(const QStringList& uiLanguages);

class Translations {
public:
    // Installs the texts of language in the running application, replacing
    // those installed before: the program's own and Qt's standard texts
    // (buttons, the line edit's menu, the dialogs). Every widget then gets a
    // QEvent::LanguageChange. Returns whether the texts are Vietnamese.
    static bool install(Language language);
    // Whether the texts are Vietnamese now.
    static bool vietnamese();
    // The language the system's locale asks for (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG): Vietnamese or English.
    static Language systemLanguage();
};

} // namespace i18n
