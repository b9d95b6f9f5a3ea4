// FileCopy: copies that are complete or absent, renames that reach the disk.
#include "store/filecopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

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

} // namespace

FileCopy::Result FileCopy::copyOnce(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {Outcome::Failed, QCoreApplication::translate("FileCopy", "cannot read %1: %2")
                                     .arg(source, in.errorString())};
    return copyOnce(in, target);
}

FileCopy::Result FileCopy::copyOnce(QFile& in, const QString& target) {
    if (!in.seek(0))
        return {Outcome::Failed, QCoreApplication::translate("FileCopy", "cannot read %1: %2")
                                     .arg(in.fileName(), in.errorString())};
    const QString partName =
        target + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(partName); // left by an earlier start that crashed
    QFile part(partName);
    // The user's entries go into the copy: for the user's eyes alone.
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {Outcome::Failed, QCoreApplication::translate("FileCopy", "cannot write %1: %2")
                                     .arg(partName, part.errorString())};

    QString failure;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            failure = QCoreApplication::translate("FileCopy", "cannot read %1: %2")
                          .arg(in.fileName(), in.errorString());
            break;
        }
        if (got == 0)
            break;
        if (part.write(buffer.constData(), got) != got) {
            failure = QCoreApplication::translate("FileCopy", "cannot write %1: %2")
                          .arg(partName, part.errorString());
            break;
        }
    }
    // The data must be on the disk before the name points at it.
    if (failure.isEmpty() && (!part.flush() || ::fsync(part.handle()) != 0))
        failure = QCoreApplication::translate("FileCopy", "cannot write %1: %2")
                      .arg(partName, part.errorString());
    part.close();
    Outcome outcome = Outcome::Copied;
    if (failure.isEmpty() && !renameNoReplace(partName, target)) {
        if (errno == EEXIST)
            outcome = Outcome::TargetExists;
        else
            failure = QCoreApplication::translate("FileCopy", "cannot create %1: %2")
                          .arg(target, systemError());
    }
    QFile::remove(partName);
    if (!failure.isEmpty())
        return {Outcome::Failed, failure};
    if (outcome == Outcome::Copied)
        syncFolderOf(target);
    return {outcome, {}};
}

// A rename is only durable once the folder holding the names is written.
void FileCopy::syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString FileCopy::replace(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return QCoreApplication::translate("FileCopy", "cannot rename %1 to %2: %3")
            .arg(from, to, systemError());
    syncFolderOf(to);
    return {};
}

} // namespace store
