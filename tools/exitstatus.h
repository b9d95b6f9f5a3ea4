// The exit codes that every command-line tool of pelinart uses, and the one
// message for each way a dictionary fails to open.
#pragma once

#include "store/dictionarystore.h"

#include <QCoreApplication>
#include <QString>

namespace tools {

enum ExitStatus : int {
    Done = 0,
    NothingFound = 1,
    BadUsage = 2,     // a wrong command line, or a file given that cannot be used
    InUse = 3,        // the program is running and holds the dictionary
    NoDictionary = 4, // the dictionary is missing, damaged, or its password is wrong
    Incomplete = 5,   // a salvaging export left out what could not be read
};

// The text that every tool's --help ends with.
inline QString exitStatusHelp() {
    return QCoreApplication::translate(
        "tools", "Exit status: 0 done, 1 nothing found, 2 bad usage, 3 the dictionary "
                 "is in use (Pelinart is running), 4 the dictionary is missing, "
                 "damaged or its password is wrong, 5 export --salvage saved only "
                 "part of the dictionary.");
}

inline ExitStatus exitStatusOf(const store::OpenResult& opened) {
    switch (opened.problem) {
    case store::OpenProblem::None:
        return Done;
    case store::OpenProblem::InUse:
        return InUse;
    case store::OpenProblem::Missing:
    case store::OpenProblem::Unusable:
        break;
    }
    return NoDictionary;
}

} // namespace tools
