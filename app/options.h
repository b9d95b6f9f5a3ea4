// The user's choices kept across runs (QSettings): the two character fonts
// and how Vietnamese is typed into the reading boxes.
#pragma once

#include "lookup/vietcomposer.h"

#include <QString>

struct Options {
    QString cjkvFont1;
    QString cjkvFont2;
    QString inputConvention; // "telex", "vni" or "off"

    lookup::InputConvention convention() const;
    void setConvention(lookup::InputConvention convention);

    static Options load();
    void save() const;
};
