// pelinart-dict: builds the bundled dictionary, and imports and exports
// dictionary entries as tab-separated text.
#include "i18n/language.h"
#include "secrets/builtinpassword.h"
#include "secrets/passwordchain.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "tools/dictionarybuilder.h"
#include "tools/exitstatus.h"
#include "tools/imedatawriter.h"
#include "tools/readingspelling.h"
#include "tools/wordlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

bool loadRankingSources(const QCommandLineParser& args, tools::DictionaryBuilder& builder,
                        QString* error) {
    tools::RankingSources& ranking = builder.ranking();
    const auto given = [&](const char* name) { return args.value(QLatin1String(name)); };
    return (given("usage").isEmpty() || ranking.loadUsage(given("usage"), error)) &&
           (given("words").isEmpty() || ranking.loadWords(given("words"), error)) &&
           (given("preferred").isEmpty() || ranking.loadPreferred(given("preferred"), error)) &&
           (given("essay").isEmpty() || ranking.loadEssay(given("essay"), error));
}

// What every source says of every entry, to weigh the sources by measuring.
bool writeSignals(const tools::DictionaryBuilder& builder, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write("viet\than\tusage\tnom_rank\than_rank\tunihan_index\tfrequency\tessay\t"
               "preferred\tweight\tkind\n");
    for (const store::DictEntry& e : builder.entries()) {
        const tools::PairSignals s = builder.signalsOf(e);
        file.write(QStringList{e.viet, e.han, QString::number(s.usage), QString::number(s.nomRank),
                               QString::number(s.hanRank), QString::number(s.unihanIndex),
                               QString::number(s.frequency), QString::number(s.essay),
                               QString::number(int(s.preferred)),
                               QString::number(tools::RankingSources::weight(s)),
                               tools::RankingSources::kind(s)}
                       .join(QLatin1Char('\t'))
                       .toUtf8() +
                   '\n');
    }
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

int build(const QCommandLineParser& args, const QByteArray& password) {
    const QString output = args.value(QStringLiteral("output"));
    if (output.isEmpty()) {
        err() << "pelinart-dict build: --output is required\n";
        return tools::BadUsage;
    }
    QElapsedTimer timer;
    timer.start();
    QString error;
    const auto unihan = tools::UnihanData::load(args.value(QStringLiteral("unihan")), &error);
    if (!unihan) {
        err() << "pelinart-dict: " << error << "\n";
        return tools::BadUsage;
    }
    tools::DictionaryBuilder builder(*unihan, tools::readingSpelling());
    builder.addUnihanReadings();
    if (!tools::addWordTables(builder, args.values(QStringLiteral("table")), err()))
        return tools::BadUsage;
    if (!loadRankingSources(args, builder, &error)) {
        err() << "pelinart-dict: " << error << "\n";
        return tools::BadUsage;
    }
    builder.addUsageEntries();
    if (args.isSet(QStringLiteral("signals")) &&
        !writeSignals(builder, args.value(QStringLiteral("signals")), &error)) {
        err() << "pelinart-dict: " << error << "\n";
        return tools::BadUsage;
    }

    // Write beside the target and rename, so a failed build never leaves half a file.
    const QString temporary = output + QStringLiteral(".part");
    QFile::remove(temporary);
    if (!builder.write(temporary, password, &error)) {
        QFile::remove(temporary);
        err() << "pelinart-dict: cannot write " << output << ": " << error << "\n";
        return tools::BadUsage;
    }
    QFile::remove(output);
    if (!QFile::rename(temporary, output)) {
        err() << "pelinart-dict: cannot replace " << output << "\n";
        return tools::BadUsage;
    }
    const tools::BuildReport& r = builder.report();
    out() << "built " << output << " in " << timer.elapsed() << " ms: " << r.entries << " entries, "
          << r.characters << " characters (" << r.beyondBmp << " beyond the BMP), " << r.readings
          << " readings; " << r.strokeRows << " stroke rows, " << r.radicalRows << " radicals, "
          << r.radicalCharacterRows << " radical rows; left out " << r.skippedPrivateUse
          << " private-use and " << r.skippedSimplified << " simplified-only and "
          << r.skippedUnknown << " unknown-character pairs, merged " << r.duplicates
          << " duplicates; " << r.usageEntries << " pairs and " << r.words
          << " words from the usage counts; " << r.marked << " rows marked\n";
    return 0;
}

// Opens the dictionary to work on; on failure says why, once, and sets status.
std::unique_ptr<store::DictionaryDb> openTarget(const QCommandLineParser& args,
                                                const QByteArray& password, int& status) {
    QString path = args.value(QStringLiteral("dictionary"));
    QString copyProblem;
    if (path.isEmpty()) {
        // The user's dictionary: its copy is made (or brought up to date) now
        // that it is opened, not before. A failed copy: the open below says why.
        store::DictionaryLocation location =
            store::DictionaryLocation::resolve(QCoreApplication::applicationDirPath());
        const store::UpgradeResult prepared =
            location.prepareUserCopy(password, secrets::BuiltinPassword::value());
        if (prepared.outcome == store::UpgradeResult::Outcome::Upgraded ||
            prepared.outcome == store::UpgradeResult::Outcome::UpgradeFailed)
            err() << "pelinart-dict: " << prepared.message << "\n";
        else if (prepared.outcome == store::UpgradeResult::Outcome::CopyFailed)
            copyProblem = prepared.message;
        path = location.path;
    }
    auto db = std::make_unique<store::DictionaryDb>(path, password);
    const store::OpenResult opened = db->openDictionary();
    if (!opened.ok) {
        // A copy that could not be made is why the open failed: say that alone.
        err() << "pelinart-dict: " << (copyProblem.isEmpty() ? opened.detail : copyProblem) << "\n";
        status = tools::exitStatusOf(opened);
        return nullptr;
    }
    if (!copyProblem.isEmpty())
        err() << "pelinart-dict: " << copyProblem << "\n";
    status = tools::Done;
    return db;
}

// A list to import must be a regular file or a pipe: a device (/dev/zero) or
// a folder is refused before anything is read.
bool openList(const QString& file, QFile& input) {
    if (file == QLatin1String("-"))
        return input.open(STDIN_FILENO, QIODevice::ReadOnly);
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0) {
        err() << "pelinart-dict: " << store::DictionaryDb::describeUnreachable(file, errno) << "\n";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        err() << "pelinart-dict: " << file << " is a folder, not a list\n";
        return false;
    }
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        err() << "pelinart-dict: " << file << " is a device, not a list\n";
        return false;
    }
    input.setFileName(file);
    if (!input.open(QIODevice::ReadOnly)) {
        err() << "pelinart-dict: cannot read " << file << ": " << input.errorString() << "\n";
        return false;
    }
    return true;
}

// Learned choices from a list join those of the dictionary: the larger count
// of a pair is kept, so that importing a backup never lowers one.
store::StatementResult mergePicks(store::DictionaryDb& db, const std::vector<store::Pick>& picks) {
    if (picks.empty())
        return {true, 0, {}};
    QHash<QString, int> known;
    const auto key = [](const store::Pick& p) { return p.viet + QChar(0) + p.han; };
    if (db.queryPicks([&](const store::Pick& p) { known.insert(key(p), p.count); }) !=
        store::QueryStatus::Done)
        return {false, 0, QStringLiteral("The learned choices could not be read.")};
    std::vector<store::Pick> raised;
    for (const store::Pick& pick : picks) {
        int& count = known[key(pick)];
        if (pick.count > count) {
            count = pick.count;
            raised.push_back(pick);
        }
    }
    return db.savePicks(raised);
}

int importList(const QCommandLineParser& args, const QString& file, const QByteArray& password) {
    QFile input;
    if (!openList(file, input))
        return tools::BadUsage;
    const QString name = file == QLatin1String("-") ? QStringLiteral("(standard input)") : file;
    const tools::ParsedWordList parsed = tools::readWordList(input);
    if (!parsed.problems.empty()) {
        for (const auto& problem : parsed.problems)
            err() << name << ":" << problem.line << ": " << problem.what << "\n";
        if (parsed.stoppedEarly)
            err() << "pelinart-dict: stopped reading after " << parsed.problems.size()
                  << " bad lines; nothing imported\n";
        else
            err() << "pelinart-dict: nothing imported\n";
        return tools::BadUsage;
    }
    int status = tools::Done;
    auto db = openTarget(args, password, status);
    if (!db)
        return status;
    const store::StatementResult result = db->insertEntries(parsed.entries);
    if (!result.ok) {
        err() << "pelinart-dict: nothing imported: " << result.detail << "\n";
        return tools::NoDictionary;
    }
    out() << "imported " << result.changedRows << " entries ("
          << parsed.entries.size() - static_cast<size_t>(result.changedRows)
          << " were there already)\n";
    if (!parsed.picks.empty()) {
        const store::StatementResult picks = mergePicks(*db, parsed.picks);
        if (!picks.ok) {
            err() << "pelinart-dict: the learned choices were not imported: " << picks.detail
                  << "\n";
            return tools::NoDictionary;
        }
        out() << "imported " << picks.changedRows << " learned choices ("
              << parsed.picks.size() - static_cast<size_t>(picks.changedRows)
              << " were there already)\n";
    }
    return tools::Done;
}

// True when path names the dictionary file itself, through any link or
// relative name: writing there would destroy it.
bool isDictionary(const QString& path, const store::DictionaryDb& db) {
    struct stat target {};
    struct stat dictionary {};
    return ::stat(QFile::encodeName(path).constData(), &target) == 0 &&
           ::stat(QFile::encodeName(db.path()).constData(), &dictionary) == 0 &&
           target.st_dev == dictionary.st_dev && target.st_ino == dictionary.st_ino;
}

int exportList(const QCommandLineParser& args, const QString& file, const QByteArray& password) {
    int status = tools::Done;
    auto db = openTarget(args, password, status);
    if (!db)
        return status;
    if (isDictionary(file, *db)) {
        err() << "pelinart-dict: " << file << " is the dictionary itself: export to another file\n";
        return tools::BadUsage;
    }
    // Written beside the target and renamed over it once complete: an
    // interrupted export leaves the old file, never half a new one.
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly)) {
        err() << "pelinart-dict: cannot write " << file << ": " << output.errorString() << "\n";
        return tools::BadUsage;
    }
    output.write(tools::headerLine());
    int count = 0;
    store::QueryStatus read = db->forEachEntry([&](const store::DictEntry& entry) {
        output.write(tools::formatEntry(entry));
        ++count;
    });
    std::vector<store::Pick> picks;
    if (read == store::QueryStatus::Done)
        read = db->queryPicks([&](const store::Pick& pick) { picks.push_back(pick); });
    if (!picks.empty()) {
        // The order of the table is no order: sorted, so that two exports compare.
        std::sort(picks.begin(), picks.end(), [](const store::Pick& a, const store::Pick& b) {
            return a.viet != b.viet ? a.viet < b.viet : a.han < b.han;
        });
        output.write(tools::picksHeader());
        for (const store::Pick& pick : picks)
            output.write(tools::formatPick(pick));
    }
    if (read != store::QueryStatus::Done) {
        output.cancelWriting();
        err() << "pelinart-dict: the dictionary could not be read; " << file
              << " is left as it was\n";
        return tools::NoDictionary;
    }
    if (!output.commit()) {
        err() << "pelinart-dict: cannot write " << file << ": " << output.errorString() << "\n";
        return tools::BadUsage;
    }
    out() << "exported " << count << " entries";
    if (!picks.empty())
        out() << " and " << picks.size() << " learned choices";
    out() << " to " << file << "\n";
    return tools::Done;
}

// The input method's data from a dictionary made with the built-in password
// (the bundled one by default).
int imeData(const QCommandLineParser& args) {
    const QString output = args.value(QStringLiteral("output"));
    if (output.isEmpty()) {
        err() << "pelinart-dict ime-data: --output is required\n";
        return tools::BadUsage;
    }
    int status = tools::Done;
    auto db = openTarget(args, secrets::BuiltinPassword::value(), status);
    if (!db)
        return status;
    tools::ImeDataWriter writer;
    QString error;
    if (!writer.collect(*db, &error) || !writer.write(output, &error)) {
        err() << "pelinart-dict: cannot make " << output << ": " << error << "\n";
        return tools::BadUsage;
    }
    out() << "wrote " << output << ": " << writer.readingCount() << " readings, "
          << writer.characterCount() << " characters\n";
    return tools::Done;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelinart-dict"));
    // The tool tells the user of every failure itself, in its own words: the
    // libraries' log lines would say each one a second time.
    QLoggingCategory::setFilterRules(QStringLiteral("pelinart.*=false"));
    // --help in the language of the system's locale.
    i18n::Translations::install(i18n::Language::System);
    QCommandLineParser args;
    args.setApplicationDescription(
        QCoreApplication::translate(
            "pelinart-dict",
            "Builds the pelinart dictionary, and imports or exports its entries.\n\n"
            "  build --output FILE     build the bundled dictionary from Unihan and word tables\n"
            "  import FILE.tsv         add the entries and learned choices of a tab-separated\n"
            "                          list (- reads standard input)\n"
            "  export FILE.tsv         write every entry and learned choice as a tab-separated "
            "list\n"
            "  ime-data --output FILE  write the input method's data from the dictionary\n\n"
            "A list is UTF-8 text: a first line \"viet<TAB>han<TAB>nghia\", then one entry a "
            "line; write a tab, line break or backslash inside a value as \\t, \\n or \\\\. "
            "The learned choices follow a line \"[picks]\" and a line "
            "\"viet<TAB>han<TAB>count\".\n\n"
            "Environment: PELINART_DICTIONARY (the dictionary file), PELINART_PASSWORD (its "
            "password).\n\n") +
        tools::exitStatusHelp());
    args.addHelpOption();
    args.addPositionalArgument(
        QCoreApplication::translate("pelinart-dict", "command"),
        QCoreApplication::translate("pelinart-dict", "build, import, export or ime-data"));
    args.addPositionalArgument(
        QCoreApplication::translate("pelinart-dict", "file"),
        QCoreApplication::translate("pelinart-dict", "the list to import or export"));
    args.addOption(
        {QStringLiteral("output"),
         QCoreApplication::translate("pelinart-dict", "The file to build (build, ime-data)."),
         QCoreApplication::translate("pelinart-dict", "file")});
    args.addOption({QStringLiteral("unihan"),
                    QCoreApplication::translate("pelinart-dict", "Folder of the Unihan files."),
                    QCoreApplication::translate("pelinart-dict", "dir"),
                    QStringLiteral("/usr/share/unicode")});
    args.addOption({QStringLiteral("table"),
                    QCoreApplication::translate("pelinart-dict",
                                                "A word table (.mim) to merge; may be repeated."),
                    QCoreApplication::translate("pelinart-dict", "file")});
    args.addOption({QStringLiteral("dictionary"),
                    QCoreApplication::translate("pelinart-dict",
                                                "The dictionary to import into or export from."),
                    QCoreApplication::translate("pelinart-dict", "file")});
    // The weights of the characters of a reading (build only).
    args.addOption({QStringLiteral("usage"),
                    QCoreApplication::translate(
                        "pelinart-dict", "Counts of running Nôm text: reading, character, count."),
                    QCoreApplication::translate("pelinart-dict", "file")});
    args.addOption(
        {QStringLiteral("words"),
         QCoreApplication::translate("pelinart-dict",
                                     "Counts of words of running Nôm text: reading, characters, "
                                     "count; words seen twice or more become entries."),
         QCoreApplication::translate("pelinart-dict", "file")});
    args.addOption({QStringLiteral("preferred"),
                    QCoreApplication::translate(
                        "pelinart-dict", "Preferred characters: reading, character, reason."),
                    QCoreApplication::translate("pelinart-dict", "file")});
    args.addOption({QStringLiteral("essay"),
                    QCoreApplication::translate(
                        "pelinart-dict", "Character counts of a Chinese corpus (rime-essay's "
                                         "essay.txt): a weak hint."),
                    QCoreApplication::translate("pelinart-dict", "file")});
    args.addOption({QStringLiteral("signals"),
                    QCoreApplication::translate(
                        "pelinart-dict", "Also write what each source says of each entry, as "
                                         "tab-separated text."),
                    QCoreApplication::translate("pelinart-dict", "file")});
    // parse, not process: process ends the program with status 1 on a bad
    // option, which here means "nothing found".
    if (!args.parse(QCoreApplication::arguments())) {
        err() << "pelinart-dict: " << args.errorText() << "\n";
        return tools::BadUsage;
    }
    if (args.isSet(QStringLiteral("help")))
        args.showHelp(tools::Done);

    const QStringList positional = args.positionalArguments();
    const QString command = positional.value(0);
    const auto password = [] { return secrets::PasswordChain::standard().find().password; };
    if (command == QLatin1String("build") && positional.size() == 1)
        return build(args, password());
    if (command == QLatin1String("ime-data") && positional.size() == 1)
        return imeData(args);
    if (command == QLatin1String("import") && positional.size() == 2)
        return importList(args, positional[1], password());
    if (command == QLatin1String("export") && positional.size() == 2)
        return exportList(args, positional[1], password());
    err() << args.helpText();
    return tools::BadUsage;
}
