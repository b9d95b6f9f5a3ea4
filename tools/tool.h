// What every command-line tool does the same way: how it starts, and how it
// finds and opens the dictionary it works on.
#pragma once

#include "store/dictionarydb.h"
#include "store/protectedfiles.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tools {

// The dictionary a tool opened, or why it did not open.
struct OpenedDictionary {
    std::unique_ptr<store::DictionaryDb> db; // null when it did not open
    QString path;                            // the file it is, opened or not
    int status = 0;                          // an ExitStatus
    // What to tell the user, a line each (the tool's name goes first).
    QStringList messages;
};

class Tool {
public:
    // Names the application, installs the translation of --help for the
    // system's locale, and turns the libraries' log lines off: the tool tells
    // the user of every failure itself, once, in its own words. Needs the
    // QCoreApplication.
    explicit Tool(const QString& name);

    // The password of the dictionary at path: PELINART_PASSWORD when set,
    // else the desktop keyring's entry for that file, else the built-in one.
    static QByteArray passwordFor(const QString& path);

    // Opens the file named by --dictionary, or else the user's dictionary
    // (whose copy is made, or brought up to date, now that it is opened),
    // with the password passwordFor() gives.
    static OpenedDictionary openDictionary(const QString& named, store::Sharing sharing);

    // The dictionaries a tool must never write over: the one named by
    // --dictionary, the one in use (PELINART_DICTIONARY, beside the program,
    // or the user's copy) and the user's copy. A build may make the bundled
    // dictionary beside the program: with forBuild, that one is not protected.
    static store::ProtectedFiles dictionariesInUse(const QString& named, bool forBuild = false);

    // Whether the file at path is the dictionary the program uses (the one
    // PELINART_DICTIONARY names, beside the program, or the user's copy).
    static bool isInUse(const QString& path);
    // After a change to the dictionary in use: what the input method is told
    // of it follows (see lookup::ProgramShare). Empty, or why it could not.
    static QString shareWithInputMethod(store::DictionaryDb& db);
    // The input method's picks that count beside those of the dictionary in
    // use, the dictionary's own picks added in; for another dictionary, its
    // own alone.
    static std::vector<store::Pick> picksWithInputMethod(store::DictionaryDb& db,
                                                         store::QueryStatus* status);
};

} // namespace tools
