#include "shell/options.h"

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

spelling::InputConvention Options::convention() const {
    if (inputConvention == QLatin1String("vni"))
        return spelling::InputConvention::Vni;
    if (inputConvention == QLatin1String("off"))
        return spelling::InputConvention::Off;
    return spelling::InputConvention::Telex;
}

void Options::setConvention(spelling::InputConvention convention) {
    switch (convention) {
    case spelling::InputConvention::Vni:
        inputConvention = QStringLiteral("vni");
        break;
    case spelling::InputConvention::Off:
        inputConvention = QStringLiteral("off");
        break;
    case spelling::InputConvention::Telex:
        inputConvention = QStringLiteral("telex");
        break;
    }
}
