// The user's choices kept across runs (QSettings): the two character fonts
// and how Vietnamese is typed into the reading boxes.
#pragma once

#include "spelling/vietcomposer.h"

#include <QString>

struct Options {
    QString cjkvFont1;
    QString cjkvFont2;
    QString inputConvention; // "telex", "vni" or "off"

    spelling::InputConvention convention() const;
    void setConvention(spelling::InputConvention convention);

    static Options load();
    void save() const;
};
