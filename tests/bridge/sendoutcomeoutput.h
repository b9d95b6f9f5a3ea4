// Lets QCOMPARE print a SendOutcome by name.
#pragma once

#include "bridge/sendresult.h"

#include <QtTest>

inline char* toString(const SendOutcome& outcome) {
    return qstrdup(outcomeName(outcome));
}

inline char* toString(const SelectionIssue& issue) {
    switch (issue) {
    case SelectionIssue::None:
        return qstrdup("None");
    case SelectionIssue::Empty:
        return qstrdup("Empty");
    case SelectionIssue::NotText:
        return qstrdup("NotText");
    case SelectionIssue::Changed:
        return qstrdup("Changed");
    }
    return qstrdup("?");
}
