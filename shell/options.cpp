/*
 * Loads the user's choices from QSettings into an Options value and writes them back after each
 * change, but only for an Options made by load(). Each setter changes one field and then calls
 * save(), which rewrites every key, not only the changed one. The input convention is stored as a
 * short name and read back through conventionNamed, so a missing or unknown name falls back to
 * Telex, as does a missing order.
 */
#include "shell/options.h"

#include <QSettings>

namespace {

// Telex breaks out to the shared return below, so any value without its own case is also written
// as "telex"; with conventionNamed, each of the three conventions reads back as it was saved.
const char* conventionName(spelling::InputConvention convention) {
    switch (convention) {
    case spelling::InputConvention::Vni:
        return "vni";
    case spelling::InputConvention::Off:
        return "off";
    case spelling::InputConvention::Telex:
        break;
    }
    return "telex";
}

spelling::InputConvention conventionNamed(const QString& name) {
    if (name == QLatin1String("vni"))
        return spelling::InputConvention::Vni;
    if (name == QLatin1String("off"))
        return spelling::InputConvention::Off;
    return spelling::InputConvention::Telex;
}

} // namespace

Options Options::load() {
    QSettings settings;
    Options options;
    options.cjkvFont1_ = settings.value(QStringLiteral("fonts/cjkvFont1")).toString();
    options.cjkvFont2_ = settings.value(QStringLiteral("fonts/cjkvFont2")).toString();
    options.composer_.setConvention(conventionNamed(
        settings.value(QStringLiteral("input/convention"), QStringLiteral("telex")).toString()));
    // Only the stored word "code" selects ByCode; save() writes "likely" for Ranked, and a missing
    // or other word also gives Ranked.
    options.order_ =
        settings.value(QStringLiteral("lookup/order")).toString() == QLatin1String("code")
            ? lookup::CandidateOrder::ByCode
            : lookup::CandidateOrder::Ranked;
    options.learns_ = settings.value(QStringLiteral("lookup/learn"), true).toBool();
    options.quickTyping_ = settings.value(QStringLiteral("input/quickTyping"), true).toBool();
    options.fullWidthMarks_ =
        settings.value(QStringLiteral("input/fullWidthMarks"), false).toBool();
    // Marks the result as backed by the settings so that its setters write through; a
    // default-constructed Options keeps every change in memory only.
    options.persistent_ = true;
    return options;
}

void Options::setCjkvFont1(const QString& family) {
    cjkvFont1_ = family;
    save();
}

void Options::setCjkvFont2(const QString& family) {
    cjkvFont2_ = family;
    save();
}

void Options::setConvention(spelling::InputConvention convention) {
    composer_.setConvention(convention);
    save();
}

void Options::setCandidateOrder(lookup::CandidateOrder order) {
    order_ = order;
    save();
}

void Options::setLearns(bool learns) {
    learns_ = learns;
    save();
}

void Options::setQuickTyping(bool on) {
    quickTyping_ = on;
    save();
}

void Options::setFullWidthMarks(bool on) {
    fullWidthMarks_ = on;
    save();
}

void Options::save() const {
    if (!persistent_)
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("fonts/cjkvFont1"), cjkvFont1_);
    settings.setValue(QStringLiteral("fonts/cjkvFont2"), cjkvFont2_);
    settings.setValue(QStringLiteral("input/convention"),
                      QString::fromLatin1(conventionName(composer_.convention())));
    settings.setValue(QStringLiteral("lookup/order"), order_ == lookup::CandidateOrder::ByCode
                                                          ? QStringLiteral("code")
                                                          : QStringLiteral("likely"));
    settings.setValue(QStringLiteral("lookup/learn"), learns_);
    settings.setValue(QStringLiteral("input/quickTyping"), quickTyping_);
    settings.setValue(QStringLiteral("input/fullWidthMarks"), fullWidthMarks_);
}
