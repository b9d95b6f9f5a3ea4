#include "app/options.h"

#include <QSettings>

Options Options::load() {
    QSettings settings;
    Options options;
    options.cjkvFont1 = settings.value(QStringLiteral("fonts/cjkvFont1")).toString();
    options.cjkvFont2 = settings.value(QStringLiteral("fonts/cjkvFont2")).toString();
    options.inputConvention =
        settings.value(QStringLiteral("input/convention"), QStringLiteral("telex")).toString();
    return options;
}

void Options::save() const {
    QSettings settings;
    settings.setValue(QStringLiteral("fonts/cjkvFont1"), cjkvFont1);
    settings.setValue(QStringLiteral("fonts/cjkvFont2"), cjkvFont2);
    settings.setValue(QStringLiteral("input/convention"), inputConvention);
}
