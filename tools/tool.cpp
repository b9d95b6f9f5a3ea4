#include "tools/tool.h"

#include "i18n/language.h"
#include "secrets/builtinpassword.h"
#include "secrets/passwordchain.h"
#include "secrets/systemkeyring.h"
#include "store/dictionarylocation.h"
#include "tools/exitstatus.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace tools {

namespace {

secrets::PasswordChain chainFor(const QString& path) {
    return secrets::PasswordChain::forDictionary(path, std::make_shared<secrets::SystemKeyring>());
}

} // namespace

Tool::Tool(const QString& name) {
    QCoreApplication::setApplicationName(name);
    QLoggingCategory::setFilterRules(QStringLiteral("pelinart.*=false"));
    i18n::Translations::install(i18n::Language::System);
}

QByteArray Tool::passwordFor(const QString& path) {
    return chainFor(path).find().password;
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
    result.db = std::make_unique<store::DictionaryDb>(path, passwordFor(path), sharing);
    const store::OpenResult opened = result.db->openDictionary();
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
