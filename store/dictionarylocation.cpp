// DictionaryLocation: the dictionary beside the program, or the user's copy
// of the installed one.
#include "store/dictionarylocation.h"

#include "store/filecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

Q_LOGGING_CATEGORY(lcLocation, "pelinart.store.location", QtInfoMsg)

// Why a folder or file that exists is not the user's own to keep the
// dictionary in; empty when it is, or when it is not there yet.
QString notOwnedReason(const QString& path, bool folder) {
    struct stat info {};
    // Not there (or not reachable): nothing to refuse yet, making it says why not.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (folder && !S_ISDIR(info.st_mode))
        return QCoreApplication::translate("DictionaryLocation", "%1 is not a folder").arg(path);
    if (!folder && !S_ISREG(info.st_mode))
        return QCoreApplication::translate("DictionaryLocation", "%1 is not a regular file")
            .arg(path);
    if (info.st_uid != ::geteuid())
        return QCoreApplication::translate(
                   "DictionaryLocation",
                   "%1 belongs to another user: your entries are never written there")
            .arg(path);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QCoreApplication::translate(
                   "DictionaryLocation",
                   "others may write in %1: your entries are never kept there (make it yours "
                   "alone with chmod go-w)")
            .arg(path);
    return {};
}

} // namespace

QString DictionaryLocation::refusal(const QString& path) {
    const QString folder = notOwnedReason(QFileInfo(path).path(), true);
    return folder.isEmpty() ? notOwnedReason(path, false) : folder;
}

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

UpgradeResult DictionaryLocation::prepareUserCopy(const QByteArray& password,
                                                  const QByteArray& bundledPassword,
                                                  BundledMemo* memo) {
    problem.clear();
    if (source != Source::UserFolder)
        return {};
    // A data folder in a shared place that another user made (or may write
    // in) is never used: whatever is imported would be theirs to read.
    if (const QString refused = refusal(path); !refused.isEmpty()) {
        qCWarning(lcLocation).noquote() << "the user's dictionary is not used:" << refused;
        problem = refused;
        path.clear();
        UpgradeResult result;
        result.outcome = UpgradeResult::Outcome::CopyFailed;
        result.message = QCoreApplication::translate(
                             "DictionaryLocation",
                             "Your own copy of the dictionary cannot be kept where it belongs: "
                             "%1. Name another with PELINART_DICTIONARY.")
                             .arg(refused);
        return result;
    }
    if (QFileInfo::exists(path)) {
        DictionaryUpgrade upgrade(path, bundled, password, bundledPassword);
        upgrade.setBundledMemo(memo);
        return upgrade.run();
    }

    const QString dataDir = QFileInfo(path).path();
    if (!QFileInfo::exists(bundled)) {
        problem = QCoreApplication::translate("DictionaryLocation", "no bundled dictionary at %1")
                      .arg(bundled);
    } else if (!QDir().mkpath(QFileInfo(dataDir).path()) ||
               (::mkdir(QFile::encodeName(dataDir).constData(), 0700) != 0 && errno != EEXIST) ||
               !refusal(path).isEmpty()) {
        // The folder is the user's alone (another's made in between is refused).
        problem = QCoreApplication::translate("DictionaryLocation", "cannot create the folder %1")
                      .arg(dataDir);
    } else {
        const FileCopy::Result copied = FileCopy::copyOnce(bundled, path);
        // TargetExists: another start made it first, which is fine.
        if (copied.outcome == FileCopy::Outcome::Failed)
            problem = copied.error;
    }
    UpgradeResult result;
    if (!problem.isEmpty()) {
        qCWarning(lcLocation).noquote()
            << "cannot make the user's copy of the dictionary:" << problem;
        result.outcome = UpgradeResult::Outcome::CopyFailed;
        result.message =
            QCoreApplication::translate("DictionaryLocation",
                                        "Your own copy of the dictionary could not be made: %1.")
                .arg(problem);
        return result;
    }
    qCInfo(lcLocation).noquote() << "copied the bundled dictionary to" << path;
    result.outcome = UpgradeResult::Outcome::Copied;
    result.message = QCoreApplication::translate("DictionaryLocation",
                                                 "Your own copy of the dictionary was made: %1.")
                         .arg(path);
    return result;
}

} // namespace store
