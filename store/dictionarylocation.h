// Where the dictionary file is and which password opens it: settings with
// defaults, read from the environment. An installed program's folder is not
// writable, so an installed copy works on the user's own copy of the bundled
// dictionary, made once on the first start.
#pragma once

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
    QByteArray password;
    Source source = Source::ProgramFolder;
    // Why the user's copy is missing (no bundled dictionary, or the copy
    // failed); empty when the file at `path` is there to be opened.
    QString problem;

    // The file's name beside the program, in the data folder and installed.
    static QString fileName() { return QStringLiteral("zor.dat"); }
    // The password every bundled dictionary is made with.
    static QByteArray defaultPassword();
    // Where an installed program finds its bundled dictionary:
    // <programDir>/../share/pelinart/zor.dat.
    static QString bundledPath(const QString& programDir);
    // The user's data folder for the dictionary: $XDG_DATA_HOME/pelinart
    // (~/.local/share/pelinart), the same for the program and its tools.
    static QString userDataDir();

    // PELINART_DICTIONARY overrides the path, PELINART_PASSWORD the password.
    // Otherwise zor.dat in programDir when it is there, else zor.dat in the
    // user's data folder, copied there from the bundled dictionary when the
    // user has none yet. A user's copy is never replaced.
    static DictionaryLocation resolve(const QString& programDir);
    // The same with the data folder given.
    static DictionaryLocation resolve(const QString& programDir, const QString& dataDir);
};

} // namespace store
