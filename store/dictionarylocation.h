// Where the dictionary file is: a setting with defaults, read from the
// environment. An installed program's folder is not writable, so an installed
// copy works on the user's own copy of the bundled dictionary, made once, the
// first time the dictionary is opened for use, and brought up to date when a
// newer program brings a newer dictionary. Which password opens the file is
// not decided here (secrets/passwordchain.h).
#pragma once

#include "store/dictionaryupgrade.h"

#include <QByteArray>
#include <QString>

namespace store {

struct DictionaryLocation {
    enum class Source {
        Environment,   // PELINART_DICTIONARY
        ProgramFolder, // zor.dat beside the program: an unpacked or build-tree copy
        UserFolder,    // the user's copy in the data folder
    };

    QString path;
    Source source = Source::ProgramFolder;
    // The bundled dictionary the user's copy is made from (UserFolder only).
    QString bundled;
    // Why the user's copy is missing (no bundled dictionary, or the copy
    // failed), set by prepareUserCopy(); empty when nothing went wrong.
    QString problem;

    // The file's name beside the program, in the data folder and installed.
    static QString fileName() { return QStringLiteral("zor.dat"); }
    // Where an installed program finds its bundled dictionary:
    // <programDir>/../share/pelinart/zor.dat.
    static QString bundledPath(const QString& programDir);
    // The user's data folder for the dictionary: $XDG_DATA_HOME/pelinart
    // (~/.local/share/pelinart), the same for the program and its tools.
    static QString userDataDir();

    // PELINART_DICTIONARY overrides the path. Otherwise zor.dat in programDir
    // when it is there, else zor.dat in the user's data folder. Only finds
    // the path: nothing is created or copied.
    static DictionaryLocation resolve(const QString& programDir);
    // The same with the data folder given.
    static DictionaryLocation resolve(const QString& programDir, const QString& dataDir);

    // Makes the user's copy of the bundled dictionary when the path is in the
    // user's data folder and nothing is there yet, or brings a copy made by an
    // older program up to date (DictionaryUpgrade); call it right before the
    // dictionary is opened for use. The copy opens with `password`, the
    // bundled dictionary with `bundledPassword`. Files named by
    // PELINART_DICTIONARY or beside the program are left alone.
    // CopyFailed, with `problem` set and logged, when the copy cannot be made.
    // With a memo, an unchanged bundled dictionary is not opened again
    // (DictionaryUpgrade::setBundledMemo).
    // The data folder must be the user's own, a folder others cannot write
    // in, and a file there the user's: otherwise CopyFailed, with path
    // emptied (nothing is opened there). A folder it makes is 0700, the
    // copy 0600.
    UpgradeResult prepareUserCopy(const QByteArray& password, const QByteArray& bundledPassword,
                                  BundledMemo* memo = nullptr);
    // Why the dictionary at path cannot be the user's own: its folder or the
    // file belongs to another user, or others may write in the folder; empty
    // when nothing is wrong (or nothing is there yet).
    static QString refusal(const QString& path);
};

} // namespace store
