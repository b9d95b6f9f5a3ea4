#include "store/protectedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace store {

namespace {

// The names of the files that belong to a dictionary named `dictionary`, in
// its folder: SQLite's journals, the upgrade's backups and the temporary
// files of copies, upgrades and builds.
bool belongsTo(const QString& name, const QString& dictionary) {
    if (name == dictionary)
        return true;
    if (!name.startsWith(dictionary))
        return false;
    const QStringView rest = QStringView(name).mid(dictionary.size());
    for (const char* companion : {"-journal", "-wal", "-shm", "-mj", ".part", ".upgrade-"})
        if (rest.startsWith(QLatin1String(companion)))
            return true;
    static const QRegularExpression backup(QStringLiteral("^\\.v\\d+(-\\d+)?\\.bak(\\.part-.*)?$"));
    return backup.match(rest).hasMatch();
}

bool statOf(const QString& path, struct stat& info) {
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

void ProtectedFiles::addDictionary(const QString& path) {
    if (!path.isEmpty() && !dictionaries_.contains(path))
        dictionaries_ << path;
}

QString ProtectedFiles::finalPath(const QString& path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(QDir::cleanPath(info.symLinkTarget()));
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

QString ProtectedFiles::refusal(const QString& target) const {
    const QFileInfo where(finalPath(target));
    struct stat targetInfo {};
    const bool exists = statOf(where.filePath(), targetInfo);
    for (const QString& dictionary : dictionaries_) {
        const QFileInfo own(finalPath(dictionary));
        const auto refuse = [&] {
            return QCoreApplication::translate(
                       "ProtectedFiles",
                       "%1 is the dictionary %2 or one of its own files: writing there would "
                       "destroy it. Choose another file.")
                .arg(target, QDir::toNativeSeparators(own.filePath()));
        };
        if (where.absolutePath() == own.absolutePath() &&
            belongsTo(where.fileName(), own.fileName()))
            return refuse();
        if (!exists)
            continue;
        // The same file under another name: a hard link, or a path we cannot
        // compare by name (a bind mount).
        QDir folder(own.absolutePath());
        const QStringList present =
            folder.entryList({own.fileName() + QLatin1Char('*')},
                             QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : present) {
            struct stat info {};
            if (belongsTo(name, own.fileName()) && statOf(folder.filePath(name), info) &&
                info.st_dev == targetInfo.st_dev && info.st_ino == targetInfo.st_ino)
                return refuse();
        }
    }
    return {};
}

} // namespace store
