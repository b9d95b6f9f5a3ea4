// DictionaryLocation: the dictionary beside the program, or the user's copy
// of the installed one.
#include "store/dictionarylocation.h"

#include "store/filecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace store {

namespace {

Q_LOGGING_CATEGORY(lcLocation, "pelinart.store.location", QtInfoMsg)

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

UpgradeResult DictionaryLocation::prepareUserCopy(const QByteArray& password,
                                                  const QByteArray& bundledPassword,
                                                  BundledMemo* memo) {
    problem.clear();
    if (source != Source::UserFolder)
        return {};
    if (QFileInfo::exists(path)) {
        DictionaryUpgrade upgrade(path, bundled, password, bundledPassword);
        upgrade.setBundledMemo(memo);
        return upgrade.run();
    }

    const QString dataDir = QFileInfo(path).path();
    if (!QFileInfo::exists(bundled)) {
        problem = QCoreApplication::translate("DictionaryLocation", "no bundled dictionary at %1")
                      .arg(bundled);
    } else if (!QDir().mkpath(dataDir)) {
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
