#include "store/outputfile.h"

#include "store/filecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const char* data, qint64 size, int& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

OutputFile::OutputFile(QString path, ProtectedFiles protectedFiles, Streams streams)
    : path_(std::move(path)), protected_(std::move(protectedFiles)), streams_(streams) {}

OutputFile::~OutputFile() {
    cancel();
}

bool OutputFile::fail(const QString& why) {
    error_ = why;
    failed_ = true;
    return false;
}

void OutputFile::closeDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool OutputFile::open() {
    const QString refused = protected_.refusal(path_);
    if (!refused.isEmpty())
        return fail(refused);
    final_ = ProtectedFiles::finalPath(path_);
    const QByteArray native = QFile::encodeName(final_);
    struct stat info {};
    const bool exists = ::stat(native.constData(), &info) == 0;
    if (!exists && errno != ENOENT)
        return fail(QCoreApplication::translate("OutputFile", "cannot write %1: %2")
                        .arg(path_, systemError(errno)));
    if (exists && S_ISDIR(info.st_mode))
        return fail(QCoreApplication::translate("OutputFile", "%1 is a folder: name a file in it.")
                        .arg(path_));
    if (exists && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        if (streams_ == Streams::Refuse)
            return fail(QCoreApplication::translate(
                            "OutputFile", "%1 is not a regular file: name a file to write.")
                            .arg(path_));
        // A FIFO with no reader would make open wait for one forever:
        // without a reader the non-blocking open fails at once (ENXIO).
        fd_ = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            if (errno == ENXIO)
                return fail(QCoreApplication::translate(
                                "OutputFile",
                                "%1 is a pipe that no program is reading from: nothing was "
                                "written.")
                                .arg(path_));
            return fail(QCoreApplication::translate("OutputFile", "cannot write %1: %2")
                            .arg(path_, systemError(errno)));
        }
        // Writes wait for the reader from here on, as they would on a pipe.
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        stream_ = true;
        return true;
    }
    if (exists && !S_ISREG(info.st_mode))
        return fail(QCoreApplication::translate(
                        "OutputFile", "%1 is a socket or a block device, not a file to write.")
                        .arg(path_));

    // A regular file, or none yet: written beside it, renamed over it when complete.
    const QString templateName =
        final_ + QStringLiteral(".part-%1-XXXXXX").arg(QCoreApplication::applicationPid());
    QByteArray name = QFile::encodeName(templateName);
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return fail(QCoreApplication::translate("OutputFile", "cannot write %1: %2")
                        .arg(path_, systemError(errno)));
    temporary_ = QFile::decodeName(name);
    // The new file is as private as the old one; else as a new file would be.
    if (exists) {
        ::fchmod(fd_, info.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    // A file made by name (a database) is written through a descriptor of the
    // writer's own: closing ours later would drop the locks the writer holds.
    if (streams_ == Streams::Refuse)
        closeDescriptor();
    return true;
}

bool OutputFile::write(const QByteArray& bytes) {
    if (failed_)
        return false;
    if (fd_ < 0)
        return fail(QCoreApplication::translate("OutputFile", "cannot write %1: it is not open")
                        .arg(path_));
    // Gathered into large writes: a pipe's reader sees whole lines sooner or later either way.
    pending_ += bytes;
    if (pending_.size() < (1 << 16))
        return true;
    int error = 0;
    const bool written = writeAll(fd_, pending_.constData(), pending_.size(), error);
    pending_.clear();
    if (!written)
        return fail(QCoreApplication::translate("OutputFile", "cannot write %1: %2")
                        .arg(path_, systemError(error)));
    return true;
}

bool OutputFile::commit() {
    if (failed_) {
        cancel();
        return false;
    }
    int error = 0;
    if (fd_ >= 0 && !pending_.isEmpty() &&
        !writeAll(fd_, pending_.constData(), pending_.size(), error)) {
        cancel();
        return fail(QCoreApplication::translate("OutputFile", "cannot write %1: %2")
                        .arg(path_, systemError(error)));
    }
    pending_.clear();
    if (stream_) {
        closeDescriptor();
        return true;
    }
    if (fd_ >= 0 && ::fsync(fd_) != 0) {
        error = errno;
        cancel();
        return fail(QCoreApplication::translate("OutputFile", "cannot write %1: %2")
                        .arg(path_, systemError(error)));
    }
    closeDescriptor();
    // Whatever came to the target's place meanwhile is only replaced when it
    // is a regular file: a rename never takes the place of a device or a pipe.
    struct stat info {};
    const QByteArray native = QFile::encodeName(final_);
    if (::lstat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        cancel();
        return fail(QCoreApplication::translate(
                        "OutputFile", "%1 is no longer a regular file: nothing was written.")
                        .arg(path_));
    }
    const QString refused = protected_.refusal(final_);
    if (!refused.isEmpty()) {
        cancel();
        return fail(refused);
    }
    if (::rename(QFile::encodeName(temporary_).constData(), native.constData()) != 0) {
        error = errno;
        cancel();
        return fail(QCoreApplication::translate("OutputFile", "cannot write %1: %2")
                        .arg(path_, systemError(error)));
    }
    temporary_.clear();
    FileCopy::syncFolderOf(final_);
    return true;
}

void OutputFile::cancel() {
    closeDescriptor();
    pending_.clear();
    if (!temporary_.isEmpty())
        QFile::remove(temporary_);
    temporary_.clear();
}

} // namespace store
