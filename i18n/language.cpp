/*
 * Maps a language choice to and from its settings key, decides from the locale's list of interface
 * languages whether Vietnamese is wanted, and installs or removes the matching translators in the
 * running application. The translators installed here are kept in one static list of guarded
 * pointers. vietnamese() is true while any of them still exists, and install() compares against it
 * so a choice already in effect changes nothing. A switch removes and deletes every live
 * translator before loading the resource files again, so translators are never stacked twice.
 */
#include "i18n/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace i18n {
namespace {

// The translation files, built into the program as resources.
constexpr const char* translationFiles[] = {":/i18n/pelinart_vi.qm", ":/i18n/qt_vi.qm"};

// A function-local static, built on first use. The QPointer entries turn null if a translator is
// destroyed elsewhere, for instance with the application that parents it, and every loop skips
// those.
QList<QPointer<QTranslator>>& installed() {
    static QList<QPointer<QTranslator>> translators;
    return translators;
}

} // namespace

QString languageKey(Language language) {
    switch (language) {
    case Language::Vietnamese:
        return QStringLiteral("vi");
    case Language::English:
        return QStringLiteral("en");
    case Language::System:
        break;
    }
    // Reached for System and for any value outside the enum.
    return QStringLiteral("system");
}

Language languageNamed(const QString& key) {
    if (key == QLatin1String("vi"))
        return Language::Vietnamese;
    if (key == QLatin1String("en"))
        return Language::English;
    return Language::System;
}

// Only the part before the first '-' or '_' is compared, lowercased. For {"fr-FR", "vi_VN"}, "fr"
// is passed over and "vi" returns true. For {"en-US", "vi"}, "en" returns false first. A "C"
// locale counts as English.
bool asksForVietnamese(const QStringList& uiLanguages) {
    for (const QString& name : uiLanguages) {
        const QString language =
            name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("vi"))
            return true;
        if (language == QLatin1String("en") || language == QLatin1String("c"))
            return false;
    }
    return false;
}

Language Translations::systemLanguage() {
    return asksForVietnamese(QLocale::system().uiLanguages()) ? Language::Vietnamese
                                                              : Language::English;
}

bool Translations::install(Language language) {
    if (language == Language::System)
        language = systemLanguage();
    const bool wanted = language == Language::Vietnamese;
    // The wanted state already holds, so nothing is removed or reloaded.
    if (wanted == vietnamese())
        return wanted;
    for (const QPointer<QTranslator>& translator : installed()) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    installed().clear();
    if (!wanted)
        return false;
    for (const char* file : translationFiles) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(file)) &&
            QCoreApplication::installTranslator(translator)) {
            // Only a translator that both loaded and installed is recorded. A failed one is
            // deleted, and the next file is still tried, so Vietnamese can be partly installed.
            installed().append(translator);
        } else {
            qWarning("the translation %s is missing", file);
            delete translator;
        }
    }
    // True when at least one of the files is in place.
    return vietnamese();
}

bool Translations::vietnamese() {
    for (const QPointer<QTranslator>& translator : installed()) {
        if (translator)
            return true;
    }
    return false;
}

} // namespace i18n
