// The user's choices kept across runs (QSettings): the two character fonts
// and how Vietnamese is typed into the reading boxes.
#pragma once

#include <QString>

struct Options {
    QString cjkvFont1;
    QString cjkvFont2;
    QString inputConvention; // "telex", "vni" or "off"

    static Options load();
    void save() const;
};
