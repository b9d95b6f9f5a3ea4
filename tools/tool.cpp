#include "tools/tool.h"

#include "i18n/language.h"
#include "lookup/programshare.h"
#include "secrets/builtinpassword.h"
#include "secrets/passwordchain.h"
#include "secrets/systemkeyring.h"
#include "store/dictionarylocation.h"
#include "tools/exitstatus.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <csignal>

namespace tools {

namespace {

secrets::PasswordChain chainFor(const QString& path) {
    return secrets::PasswordChain::forDictionary(path, std::make_shared<secrets::SystemKeyring>());
}

// What the program's settings say of sharing: the tools follow the program.
QSettings programSettings() {
    return QSettings(QStringLiteral("pelinart"), QStringLiteral("pelinart"));
}

bool sharing(const store::DictionaryStore& db) {
    const QVariant choice = programSettings().value(QLatin1String(lookup::ProgramShare::choiceKey));
    return choice.isValid() ? choice.toBool() : lookup::ProgramShare::sharedByDefault(db);
}

std::uint64_t generation() {
    return programSettings()
        .value(QLatin1String(lookup::ProgramShare::generationKey), 0)
        .toULongLong();
}

} // namespace

Tool::Tool(const QString& name) {
    QCoreApplication::setApplicationName(name);
    QLoggingCategory::setFilterRules(QStringLiteral("pelinart.*=false"));
    i18n::Translations::install(i18n::Language::System);
    // A reader of our output that goes away (a pipe closed) is a write error
    // to report, not a signal that ends the tool without a word.
    std::signal(SIGPIPE, SIG_IGN);
}

QByteArray Tool::passwordFor(const QString& path) {
    return chainFor(path).find().password;
}

store::ProtectedFiles Tool::dictionariesInUse(const QString& named, bool forBuild) {
    store::ProtectedFiles files;
    files.addDictionary(named);
    const store::DictionaryLocation location =
        store::DictionaryLocation::resolve(QCoreApplication::applicationDirPath());
    if (!forBuild || location.source != store::DictionaryLocation::Source::ProgramFolder)
        files.addDictionary(location.path);
    files.addDictionary(store::DictionaryLocation::userDataDir() + QLatin1Char('/') +
                        store::DictionaryLocation::fileName());
    return files;
}

bool Tool::isInUse(const QString& path) {
    const QString inUse =
        QFileInfo(store::DictionaryLocation::resolve(QCoreApplication::applicationDirPath()).path)
            .canonicalFilePath();
    return !inUse.isEmpty() && QFileInfo(path).canonicalFilePath() == inUse;
}

QString Tool::shareWithInputMethod(store::DictionaryDb& db) {
    if (!isInUse(db.path()))
        return {};
    QString why;
    lookup::ProgramShare::publish(db, lookup::SharedFolder(), sharing(db), generation(), nullptr,
                                  &why);
    return why;
}

std::vector<store::Pick> Tool::picksWithInputMethod(store::DictionaryDb& db,
                                                    store::QueryStatus* status) {
    // Every pick the dictionary holds (also one that could never be shared).
    std::vector<lookup::SharedPick> own;
    *status = db.queryPicks([&](const store::Pick& p) {
        own.push_back({p.viet.toStdString(), p.han.toStdString(), p.count, p.last});
    });
    std::vector<lookup::SharedPick> theirs;
    const lookup::SharedFolder folder;
    lookup::UserMemory memory;
    if (*status == store::QueryStatus::Done && isInUse(db.path()) &&
        lookup::ProgramShare::loadMemory(memory, db, &folder, generation(), nullptr)) {
        // Read only: what the input method forgot or took back is left out
        // here, and the program follows it in the dictionary at its next
        // start. A newer generation nobody forgot in is the program's to
        // take up: until then the input method's picks do not count.
        const std::optional<lookup::SharedLayer> ime =
            lookup::ProgramShare::inputMethod(folder, nullptr);
        const lookup::UserMemory::Followed followed = memory.follow(ime ? &*ime : nullptr);
        if (followed == lookup::UserMemory::Followed::Forgot)
            own.clear();
        std::erase_if(own, [&memory](const lookup::SharedPick& p) {
            return lookup::SharedLayer::fieldFits(p.reading) &&
                   lookup::SharedLayer::fieldFits(p.han) &&
                   memory.find(p.reading, p.han).count == 0;
        });
        if (followed != lookup::UserMemory::Followed::Joined)
            theirs = memory.theirs();
    }
    std::vector<store::Pick> picks;
    for (const lookup::SharedPick& p : lookup::SharedLayer::combine(own, theirs))
        picks.push_back(
            {QString::fromStdString(p.reading), QString::fromStdString(p.han), p.count, p.last});
    return picks;
}

OpenedDictionary Tool::openDictionary(const QString& named, store::Sharing sharing) {
    OpenedDictionary result;
    QString path = named;
    QString copyProblem;
    if (path.isEmpty()) {
        store::DictionaryLocation location =
            store::DictionaryLocation::resolve(QCoreApplication::applicationDirPath());
        const store::UpgradeResult prepared =
            location.prepareUserCopy(passwordFor(location.path), secrets::BuiltinPassword::value());
        if (prepared.outcome == store::UpgradeResult::Outcome::Upgraded ||
            prepared.outcome == store::UpgradeResult::Outcome::UpgradeFailed)
            result.messages << prepared.message;
        else if (prepared.outcome == store::UpgradeResult::Outcome::CopyFailed)
            copyProblem = prepared.message;
        path = location.path;
    }
    if (qEnvironmentVariableIsSet("PELINART_PASSWORD") &&
        qEnvironmentVariableIsEmpty("PELINART_PASSWORD")) {
        result.messages << QCoreApplication::translate(
            "tools", "PELINART_PASSWORD is set but empty: set it to the dictionary's password, "
                     "or unset it to use the keyring's or the built-in one.");
        result.status = NoDictionary;
        return result;
    }
    result.path = path;
    result.db = std::make_unique<store::DictionaryDb>(path, passwordFor(path), sharing);
    const store::OpenResult opened = result.db->openDictionary();
    if (!result.db->openNotice().isEmpty())
        result.messages << result.db->openNotice();
    if (!opened.ok) {
        result.db.reset();
        // A copy that could not be made is why the open failed: say that alone.
        result.messages << (copyProblem.isEmpty() ? opened.detail : copyProblem);
        result.status = exitStatusOf(opened);
        return result;
    }
    if (!copyProblem.isEmpty())
        result.messages << copyProblem;
    result.status = Done;
    return result;
}

} // namespace tools
