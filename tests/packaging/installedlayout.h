// An installed layout in a temporary folder: <root>/bin for the program, the
// bundled dictionary in <root>/share/pelinart, the user's data folder apart.
#pragma once

#include "store/dictionarylocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct InstalledLayout {
    QTemporaryDir root;

    QString programDir() const { return root.filePath(QStringLiteral("bin")); }
    QString bundled() const { return root.filePath(QStringLiteral("share/pelinart/zor.dat")); }
    QString dataDir() const { return root.filePath(QStringLiteral("home/data/pelinart")); }
    QString userCopy() const { return dataDir() + QStringLiteral("/zor.dat"); }

    // Puts `dictionary` in place as the bundled dictionary.
    bool install(const QString& dictionary) const {
        QFile::remove(bundled());
        return QDir().mkpath(programDir()) &&
               QDir().mkpath(root.filePath(QStringLiteral("share/pelinart"))) &&
               QFile::copy(dictionary, bundled());
    }
    // Puts `dictionary` in place as the user's copy, as an earlier start made it.
    bool giveUserCopy(const QString& dictionary) const {
        QFile::remove(userCopy());
        return QDir().mkpath(dataDir()) && QFile::copy(dictionary, userCopy());
    }
    store::DictionaryLocation resolve() const {
        return store::DictionaryLocation::resolve(programDir(), dataDir());
    }
    // The names in the user's data folder.
    QStringList dataFiles() const {
        return QDir(dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};
