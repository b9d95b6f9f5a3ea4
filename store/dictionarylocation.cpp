// DictionaryLocation: the dictionary beside the program, or the user's copy
// of the installed one.
#include "store/dictionarylocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

Q_LOGGING_CATEGORY(lcLocation, "pelinart.store.location", QtInfoMsg)

// Gives the file `from` the name `to` unless `to` exists (errno EEXIST then).
// QFile::rename would fall back to copying over a target that appeared meanwhile.
bool renameNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link never replaces either.
    return ::link(source.constData(), target.constData()) == 0;
}

// Copies source to target through a temporary name beside the target, so that
// a crash leaves either the whole file or none. An existing target is never
// replaced: then another start made it first, which is fine.
// Returns what went wrong, or an empty text.
QString copyOnce(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
    const QString partName =
        target + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(partName); // left by an earlier start that crashed
    QFile part(partName);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("cannot write %1: %2").arg(partName, part.errorString());

    QString failure;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            failure = QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
            break;
        }
        if (got == 0)
            break;
        if (part.write(buffer.constData(), got) != got) {
            failure = QStringLiteral("cannot write %1: %2").arg(partName, part.errorString());
            break;
        }
    }
    // The data must be on the disk before the name points at it.
    if (failure.isEmpty() && (!part.flush() || ::fsync(part.handle()) != 0))
        failure = QStringLiteral("cannot write %1: %2").arg(partName, part.errorString());
    part.close();
    if (failure.isEmpty() && !renameNoReplace(partName, target) && errno != EEXIST)
        failure = QStringLiteral("cannot create %1: %2")
                      .arg(target, QString::fromLocal8Bit(std::strerror(errno)));
    QFile::remove(partName);
    return failure;
}

} // namespace

QString DictionaryLocation::bundledPath(const QString& programDir) {
    return QDir::cleanPath(programDir + QStringLiteral("/../share/pelinart/") + fileName());
}

QString DictionaryLocation::userDataDir() {
    // A fixed folder name rather than the application's data location, which
    // depends on the name each executable gives itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/pelinart");
}

DictionaryLocation DictionaryLocation::resolve(const QString& programDir) {
    return resolve(programDir, userDataDir());
}

DictionaryLocation DictionaryLocation::resolve(const QString& programDir, const QString& dataDir) {
    DictionaryLocation location;
    const QString fromEnvironment = qEnvironmentVariable("PELINART_DICTIONARY");
    if (!fromEnvironment.isEmpty()) {
        location.path = fromEnvironment;
        location.source = Source::Environment;
        return location;
    }
    const QString beside = QDir(programDir).filePath(fileName());
    if (QFileInfo::exists(beside)) {
        location.path = beside;
        location.source = Source::ProgramFolder;
        return location;
    }

    location.path = QDir(dataDir).filePath(fileName());
    location.source = Source::UserFolder;
    location.bundled = bundledPath(programDir);
    return location;
}

bool DictionaryLocation::prepareUserCopy() {
    problem.clear();
    if (source != Source::UserFolder || QFileInfo::exists(path))
        return true;
    const QString dataDir = QFileInfo(path).path();
    if (!QFileInfo::exists(bundled))
        problem = QStringLiteral("no bundled dictionary at %1").arg(bundled);
    else if (!QDir().mkpath(dataDir))
        problem = QStringLiteral("cannot create the folder %1").arg(dataDir);
    else
        problem = copyOnce(bundled, path);
    if (!problem.isEmpty()) {
        qCWarning(lcLocation).noquote()
            << "cannot make the user's copy of the dictionary:" << problem;
        return false;
    }
    qCInfo(lcLocation).noquote() << "copied the bundled dictionary to" << path;
    return true;
}

} // namespace store
