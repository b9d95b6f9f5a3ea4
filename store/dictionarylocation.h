// Where the dictionary file is and which password opens it: settings with
// defaults, read from the environment.
#pragma once

#include <QByteArray>
#include <QString>

namespace store {

struct DictionaryLocation {
    QString path;
    QByteArray password;

    // The file's name beside the program.
    static QString fileName() { return QStringLiteral("zor.dat"); }
    // The password every bundled dictionary is made with.
    static QByteArray defaultPassword();

    // PELINART_DICTIONARY overrides the path, PELINART_PASSWORD the password;
    // otherwise zor.dat in programDir and the default password.
    static DictionaryLocation resolve(const QString& programDir);
};

} // namespace store
