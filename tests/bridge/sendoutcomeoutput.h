// Lets QCOMPARE print a SendOutcome by name.
#pragma once

#include "bridge/sendresult.h"

#include <QtTest>

inline char* toString(const SendOutcome& outcome) {
    return qstrdup(outcomeName(outcome));
}
