// pelinart-dict: builds the bundled dictionary, and imports and exports
// dictionary entries as tab-separated text.
#include "i18n/language.h"
#include "lookup/indexloader.h"
#include "lookup/snapshotaside.h"
#include "secrets/builtinpassword.h"
#include "secrets/passwordchain.h"
#include "secrets/systemkeyring.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "store/outputfile.h"
#include "store/pagesalvage.h"
#include "store/passwordtext.h"
#include "tools/dictionarybuilder.h"
#include "tools/exitstatus.h"
#include "tools/readingspelling.h"
#include "tools/terminalstream.h"
#include "tools/tool.h"
#include "tools/wordlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

tools::TerminalStream& err() {
    static tools::TerminalStream stream(stderr);
    return stream;
}
tools::TerminalStream& out() {
    static tools::TerminalStream stream(stdout);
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
bool writeSignals(const tools::DictionaryBuilder& builder, store::OutputFile& file,
                  QString* error) {
    if (!file.open()) {
        *error = file.error();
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
        *error = file.error();
        return false;
    }
    return true;
}

// True, and said, when the running program holds an existing dictionary file.
bool heldByTheProgram(const QString& path, const QByteArray& password) {
    if (!QFile::exists(path) || !store::DictionaryDb::isHeldElsewhere(path, password))
        return false;
    err() << "pelinart-dict: " << store::DictionaryDb::describe(SQLITE_BUSY) << "\n";
    return true;
}

int build(const QCommandLineParser& args, const QByteArray& password) {
    const QString output = args.value(QStringLiteral("output"));
    if (output.isEmpty()) {
        err() << "pelinart-dict build: --output is required\n";
        return tools::BadUsage;
    }
    // A dictionary the program holds is not replaced under it, and the
    // dictionary in use, with the user's entries and choices, not at all.
    if (heldByTheProgram(output, password))
        return tools::InUse;
    const store::ProtectedFiles inUse =
        tools::Tool::dictionariesInUse(args.value(QStringLiteral("dictionary")), true);
    store::OutputFile target(output, inUse, store::OutputFile::Streams::Refuse);
    if (!target.open()) {
        err() << "pelinart-dict: " << target.error() << "\n";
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
    if (!tools::addWordTables(builder, args.values(QStringLiteral("table")), err().stream()))
        return tools::BadUsage;
    if (!loadRankingSources(args, builder, &error)) {
        err() << "pelinart-dict: " << error << "\n";
        return tools::BadUsage;
    }
    builder.addUsageEntries();
    if (args.isSet(QStringLiteral("glosses")) &&
        !builder.loadGlosses(args.value(QStringLiteral("glosses")), &error)) {
        err() << "pelinart-dict: " << error << "\n";
        return tools::BadUsage;
    }
    if (args.isSet(QStringLiteral("radical-names")) &&
        !builder.loadRadicalNames(args.value(QStringLiteral("radical-names")), &error)) {
        err() << "pelinart-dict: " << error << "\n";
        return tools::BadUsage;
    }
    if (args.isSet(QStringLiteral("signals"))) {
        store::OutputFile signalsFile(args.value(QStringLiteral("signals")), inUse,
                                      store::OutputFile::Streams::WriteThrough);
        if (!writeSignals(builder, signalsFile, &error)) {
            err() << "pelinart-dict: " << error << "\n";
            return tools::BadUsage;
        }
    }

    // Written beside the target and renamed, so a failed build never leaves half a file.
    QFile::remove(target.temporaryPath());
    if (!builder.write(target.temporaryPath(), password, &error)) {
        target.cancel();
        err() << "pelinart-dict: cannot write " << output << ": " << error << "\n";
        return tools::BadUsage;
    }
    if (heldByTheProgram(output, password))
        return tools::InUse;
    if (!target.commit()) {
        err() << "pelinart-dict: " << target.error() << "\n";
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
          << " words from the usage counts; " << r.marked << " rows marked; " << r.glosses
          << " Vietnamese glosses (" << r.glossesUnknown << " of pairs not in the dictionary)\n";
    return 0;
}

// Opens the dictionary to work on; on failure says why, once, and sets status.
// A tool that only reads opens the file read-only, beside other readers; one
// that writes waits a moment for another tool's lock.
std::unique_ptr<store::DictionaryDb> openTarget(const QCommandLineParser& args, int& status,
                                                store::Sharing sharing) {
    tools::OpenedDictionary opened =
        tools::Tool::openDictionary(args.value(QStringLiteral("dictionary")), sharing);
    for (const QString& message : opened.messages)
        err() << "pelinart-dict: " << message << "\n";
    status = opened.status;
    return std::move(opened.db);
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
    // A list is held whole until it is imported: one too large to hold is
    // refused before anything is read.
    if (const qint64 limit = tools::WordListLimits{}.maxBytes;
        S_ISREG(info.st_mode) && info.st_size > limit) {
        err() << "pelinart-dict: " << file << " is larger than " << limit / (1024 * 1024)
              << " MiB, more than a list to import may be; nothing imported\n";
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

// After a change to the dictionary: the input method learns of it, when it
// is the dictionary in use. The change itself is made: a failure here is said.
void shareChange(store::DictionaryDb& db) {
    const QString problem = tools::Tool::shareWithInputMethod(db);
    if (!problem.isEmpty())
        err() << "pelinart-dict: the input method was not told of the change: " << problem << "\n";
}

int importList(const QCommandLineParser& args, const QString& file) {
    QFile input;
    if (!openList(file, input))
        return tools::BadUsage;
    const QString name = file == QLatin1String("-") ? QStringLiteral("(standard input)") : file;
    const tools::ParsedWordList parsed = tools::readWordList(input);
    if (!parsed.problems.empty()) {
        for (const auto& problem : parsed.problems)
            err() << name << ":" << problem.line << ": " << problem.what << "\n";
        if (parsed.stoppedAtLimit)
            err() << "pelinart-dict: stopped reading at line " << parsed.problems.back().line
                  << "; nothing imported\n";
        else if (parsed.stoppedEarly)
            err() << "pelinart-dict: stopped reading after " << parsed.problems.size()
                  << " bad lines; nothing imported\n";
        else
            err() << "pelinart-dict: nothing imported\n";
        return tools::BadUsage;
    }
    int status = tools::Done;
    auto db = openTarget(args, status, store::Sharing::Writer);
    if (!db)
        return status;
    const store::StatementResult result = db->insertEntries(parsed.entries);
    if (!result.ok) {
        err() << "pelinart-dict: nothing imported: " << result.detail << "\n";
        return result.inUse ? tools::InUse : tools::NoDictionary;
    }
    out() << "imported " << result.changedRows << " entries ("
          << parsed.entries.size() - static_cast<size_t>(result.changedRows)
          << " were there already)\n";
    if (!parsed.picks.empty()) {
        const store::StatementResult picks = mergePicks(*db, parsed.picks);
        if (!picks.ok) {
            err() << "pelinart-dict: the learned choices were not imported: " << picks.detail
                  << "\n";
            return picks.inUse ? tools::InUse : tools::NoDictionary;
        }
        out() << "imported " << picks.changedRows << " learned choices ("
              << parsed.picks.size() - static_cast<size_t>(picks.changedRows)
              << " were there already)\n";
    }
    shareChange(*db);
    return tools::Done;
}

// The dictionary an export reads and the file it writes; both null, with
// status set, when either cannot be opened. A regular file is written beside
// the target and renamed over it once complete: an interrupted export leaves
// the old file, never half a new one.
struct ExportTarget {
    std::unique_ptr<store::DictionaryDb> db;
    std::unique_ptr<store::OutputFile> output;
};

ExportTarget openExport(const QCommandLineParser& args, const QString& file, int& status) {
    ExportTarget target;
    auto db = openTarget(args, status, store::Sharing::ReadOnly);
    if (!db)
        return target;
    store::ProtectedFiles inUse =
        tools::Tool::dictionariesInUse(args.value(QStringLiteral("dictionary")));
    inUse.addDictionary(db->path());
    auto output =
        std::make_unique<store::OutputFile>(file, inUse, store::OutputFile::Streams::WriteThrough);
    if (!output->open()) {
        err() << "pelinart-dict: " << output->error() << "\n";
        status = tools::BadUsage;
        return target;
    }
    target.db = std::move(db);
    target.output = std::move(output);
    return target;
}

int exportList(const QCommandLineParser& args, const QString& file) {
    int status = tools::Done;
    ExportTarget target = openExport(args, file, status);
    if (!target.db)
        return status;
    store::DictionaryDb* db = target.db.get();
    store::OutputFile& output = *target.output;
    output.write(tools::headerLine());
    const QDateTime changedBefore = QFileInfo(db->path()).lastModified();
    int count = 0;
    store::QueryStatus read = db->forEachEntry([&](const store::DictEntry& entry) {
        output.write(tools::formatEntry(entry));
        ++count;
    });
    // The input method's picks count too, also when the program has not run since.
    std::vector<store::Pick> picks;
    if (read == store::QueryStatus::Done)
        picks = tools::Tool::picksWithInputMethod(*db, &read);
    output.write(tools::formatPicks(picks));
    if (read != store::QueryStatus::Done) {
        output.cancel();
        // Changed under the reading (a new password, another tool's change):
        // nothing is damaged, and reading it again is all it takes.
        if (QFileInfo(db->path()).lastModified() != changedBefore) {
            err() << "pelinart-dict: the dictionary was changed while it was being read (its "
                     "password, perhaps); "
                  << file << " is left as it was: export again\n";
            return tools::NoDictionary;
        }
        err() << "pelinart-dict: the dictionary could not be read; " << file
              << " is left as it was (export --salvage saves what can be read)\n";
        return tools::NoDictionary;
    }
    if (!output.commit()) {
        err() << "pelinart-dict: " << output.error() << "\n";
        return tools::BadUsage;
    }
    out() << "exported " << count << " entries";
    if (!picks.empty())
        out() << " and " << picks.size() << " learned choices";
    out() << " to " << file << "\n";
    return tools::Done;
}

// SQLite's full check of the dictionary: every page and every index.
int checkDictionary(const QCommandLineParser& args) {
    int status = tools::Done;
    auto db = openTarget(args, status, store::Sharing::ReadOnly);
    if (!db)
        return status;
    const store::IntegrityResult result = db->checkIntegrity(store::DictionaryDb::CheckDepth::Full);
    switch (result.verdict) {
    case store::IntegrityResult::Verdict::Sound:
        out() << db->path() << ": the dictionary is sound\n";
        return tools::Done;
    case store::IntegrityResult::Verdict::NotChecked:
        err() << "pelinart-dict: " << result.detail << "\n";
        return tools::InUse;
    case store::IntegrityResult::Verdict::Damaged:
        break;
    }
    err() << "pelinart-dict: " << db->path()
          << " is damaged: parts of it can no longer be read. Quit Pelinart and save what can "
             "still be read with: pelinart-dict export --salvage FILE\n"
          << "What SQLite's check found:\n";
    // SQLite's own words, a line each, for whoever looks further.
    for (const QString& problem : result.problems) {
        for (const QString& line : problem.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            err() << "  " << tools::printable(line) << "\n";
    }
    return tools::NoDictionary;
}

// Saves what can be read of a damaged dictionary, page by page, stepping
// over the parts that cannot be read; the file is written even when
// something was left out. The dictionary is only read, never written.
int exportSalvaged(const QCommandLineParser& args, const QString& file) {
    // Opened first, read-only, when it still opens: a change cut short is
    // undone and said, and the shared lock keeps writers out meanwhile. A
    // file that no longer opens is read all the same.
    tools::OpenedDictionary opened = tools::Tool::openDictionary(
        args.value(QStringLiteral("dictionary")), store::Sharing::ReadOnly);
    if (opened.status == tools::InUse || opened.path.isEmpty()) {
        for (const QString& message : opened.messages)
            err() << "pelinart-dict: " << message << "\n";
        return opened.status;
    }
    if (opened.db) {
        for (const QString& message : opened.messages)
            err() << "pelinart-dict: " << message << "\n";
    }
    // The pages are read past SQLite's locks: the program, which may write
    // while others read, must not be running, as for a writer.
    if (QFile::exists(opened.path) &&
        store::DictionaryDb::isHeldElsewhere(opened.path, tools::Tool::passwordFor(opened.path))) {
        err() << "pelinart-dict: " << store::DictionaryDb::describeBusy(opened.path) << "\n";
        return tools::InUse;
    }
    store::ProtectedFiles inUse =
        tools::Tool::dictionariesInUse(args.value(QStringLiteral("dictionary")));
    inUse.addDictionary(opened.path);
    store::OutputFile output(file, inUse, store::OutputFile::Streams::WriteThrough);
    if (!output.open()) {
        err() << "pelinart-dict: " << output.error() << "\n";
        return tools::BadUsage;
    }
    output.write(tools::headerLine());
    std::vector<store::Pick> picks;
    store::PageSalvage salvage(opened.path, tools::Tool::passwordFor(opened.path));
    const store::PageSalvageReport report =
        salvage.run([&](const store::DictEntry& entry) { output.write(tools::formatEntry(entry)); },
                    [&](const store::Pick& pick) { picks.push_back(pick); });
    if (!report.opened) {
        output.cancel();
        err() << "pelinart-dict: nothing could be saved: " << report.detail << "\n";
        return tools::NoDictionary;
    }
    output.write(tools::formatPicks(picks));
    if (!output.commit()) {
        err() << "pelinart-dict: " << output.error() << "\n";
        return tools::BadUsage;
    }
    out() << "saved " << report.entries << " entries";
    if (!picks.empty())
        out() << " and " << picks.size() << " learned choices";
    out() << " to " << file << "\n";
    if (report.complete())
        return tools::Done;
    err() << "pelinart-dict: " << report.detail << " Only part of the dictionary was saved to "
          << file << "\n";
    return tools::Incomplete;
}

// The compiled look-up index of a dictionary (the bundled one by default):
// whole for the program and its tools (index), what typing needs for the
// input method (ime-data).
int writeIndex(const QCommandLineParser& args, const QString& command,
               lookup::CompiledIndex::Content content) {
    const QString output = args.value(QStringLiteral("output"));
    if (output.isEmpty()) {
        err() << "pelinart-dict " << command << ": --output is required\n";
        return tools::BadUsage;
    }
    int status = tools::Done;
    auto db = openTarget(args, status, store::Sharing::ReadOnly);
    if (!db)
        return status;
    store::ProtectedFiles inUse =
        tools::Tool::dictionariesInUse(args.value(QStringLiteral("dictionary")));
    inUse.addDictionary(db->path());
    store::OutputFile file(output, inUse, store::OutputFile::Streams::WriteThrough);
    if (!file.open()) {
        err() << "pelinart-dict: " << file.error() << "\n";
        return tools::BadUsage;
    }
    const std::string bytes = lookup::IndexLoader::compileBytes(*db, content);
    std::string why;
    const auto index = bytes.empty() ? nullptr : lookup::CompiledIndex::fromBytes(bytes, &why);
    if (bytes.empty()) {
        err() << "pelinart-dict: cannot make " << output
              << ": cannot read the dictionary's entries\n";
        return tools::BadUsage;
    }
    if (!index) {
        // The index just compiled does not read back: a fault of ours, said as it is.
        err() << "pelinart-dict: cannot make " << output << ": " << QString::fromStdString(why)
              << "\n";
        return tools::BadUsage;
    }
    if (!file.write(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))) ||
        !file.commit()) {
        err() << "pelinart-dict: " << file.error() << "\n";
        return tools::BadUsage;
    }
    out() << "wrote " << output << ": " << index->readingCount() << " readings, "
          << index->rowCount() << " entries\n";
    return tools::Done;
}

// The terminal as it was before echo was turned off, for a Ctrl+C meanwhile.
termios terminalBefore{};

void restoreEchoAndDie(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalBefore);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One line of standard input without its line break; false at the end of
// the input. On a terminal the typed characters are not shown.
bool readPasswordLine(bool hidden, QByteArray& line) {
    const bool quiet = hidden && ::tcgetattr(STDIN_FILENO, &terminalBefore) == 0;
    if (quiet) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, restoreEchoAndDie);
        termios silent = terminalBefore;
        silent.c_lflag &= ~tcflag_t(ECHO);
        silent.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    line.clear();
    bool any = false;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        any = true;
        if (c == '\n')
            break;
        line.append(char(c));
    }
    if (quiet) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalBefore);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, SIG_DFL);
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return any;
}

// The new password: asked twice on a terminal, else the first line of
// standard input. Empty when refused (the reason is said).
QByteArray newPassword() {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    QByteArray first;
    if (terminal) {
        err() << "New password: " << Qt::flush;
        readPasswordLine(true, first);
    } else if (!readPasswordLine(false, first)) {
        err() << "pelinart-dict password: no new password on standard input\n";
        return {};
    }
    if (const QString refused = store::PasswordText::refusal(first); !refused.isEmpty()) {
        err() << "pelinart-dict password: " << refused << " The password is unchanged.\n";
        return {};
    }
    if (terminal) {
        QByteArray second;
        err() << "The new password again: " << Qt::flush;
        readPasswordLine(true, second);
        if (store::PasswordText::composed(second) != store::PasswordText::composed(first)) {
            err() << "pelinart-dict password: the two passwords differ; the password is "
                     "unchanged\n";
            return {};
        }
    }
    return first;
}

// True when path is the bundled dictionary, which keeps the built-in password.
bool isBundled(const QString& path, const store::DictionaryLocation& location) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString installed =
        QFileInfo(store::DictionaryLocation::bundledPath(QCoreApplication::applicationDirPath()))
            .canonicalFilePath();
    return !canonical.isEmpty() &&
           (canonical == installed || canonical == QFileInfo(location.bundled).canonicalFilePath());
}

// Gives the user's dictionary a new password. The current one is the
// password every tool uses (PELINART_PASSWORD, else the keyring's, else the
// built-in one); a password kept in the keyring is replaced.
int changePassword(const QCommandLineParser& args) {
    store::DictionaryLocation location =
        store::DictionaryLocation::resolve(QCoreApplication::applicationDirPath());
    QString path = args.value(QStringLiteral("dictionary"));
    if (path.isEmpty()) {
        if (location.source == store::DictionaryLocation::Source::ProgramFolder) {
            err() << "pelinart-dict password: " << location.path
                  << " beside the program is the bundled dictionary and keeps the built-in "
                     "password; name your own copy with --dictionary\n";
            return tools::BadUsage;
        }
        location.prepareUserCopy(tools::Tool::passwordFor(location.path),
                                 secrets::BuiltinPassword::value());
        path = location.path;
    }
    if (isBundled(path, location)) {
        err() << "pelinart-dict password: " << path
              << " is the bundled dictionary and keeps the built-in password\n";
        return tools::BadUsage;
    }
    // Waits a moment for another tool's lock, as every writer does.
    tools::OpenedDictionary opened = tools::Tool::openDictionary(path, store::Sharing::Writer);
    if (!opened.db) {
        for (const QString& message : opened.messages)
            err() << "pelinart-dict: " << message << "\n";
        return opened.status;
    }
    const std::unique_ptr<store::DictionaryDb> db = std::move(opened.db);
    const QByteArray password = newPassword();
    if (password.isEmpty())
        return tools::BadUsage;
    // The snapshot shared with the input method holds the user's entries in
    // the clear: it goes before the file takes a password of the user's own,
    // so that no moment (the tool killed in between) leaves both. It is
    // written again afterwards if sharing stays on.
    lookup::SnapshotAside snapshot;
    if (tools::Tool::isInUse(path)) {
        std::string why;
        if (!snapshot.take(&why)) {
            err() << "pelinart-dict: the password is unchanged: " << QString::fromStdString(why)
                  << "\n";
            return tools::NoDictionary;
        }
    }
    const store::StatementResult changed = db->changePassword(password);
    if (!changed.ok) {
        snapshot.putBack();
        err() << "pelinart-dict: the password is unchanged: " << changed.detail << "\n";
        return tools::NoDictionary;
    }
    out() << "changed the password of " << path << "\n";
    // A password of the user's own turns sharing off, unless the user chose.
    shareChange(*db);
    auto keyring = std::make_shared<secrets::SystemKeyring>();
    const QString key = secrets::Keyring::keyFor(path);
    if (keyring->read(key).ok()) {
        if (keyring->write(key, store::PasswordText::composed(password)).ok())
            out() << "the password kept in the keyring is the new one\n";
        else
            err() << "pelinart-dict: the keyring still holds the old password; Pelinart will "
                     "ask for the new one\n";
    } else if (qEnvironmentVariableIsSet("PELINART_PASSWORD")) {
        out() << "set PELINART_PASSWORD to the new password\n";
    } else {
        out() << "Pelinart asks for it at its next start (and can keep it in the keyring)\n";
    }
    return tools::Done;
}

// The options only build takes, after the others in --help.
QString buildOptionsHelp(const std::vector<QCommandLineOption>& options) {
    QString text =
        QCoreApplication::translate(
            "pelinart-dict", "Options of build alone (the sources of the bundled dictionary):") +
        QLatin1Char('\n');
    for (const QCommandLineOption& option : options) {
        QString name = QStringLiteral("  --") + option.names().constFirst();
        if (!option.valueName().isEmpty())
            name += QStringLiteral(" <%1>").arg(option.valueName());
        QString description = option.description();
        if (!option.defaultValues().isEmpty())
            description += QCoreApplication::translate("pelinart-dict", " [default: %1]")
                               .arg(option.defaultValues().join(QLatin1Char(' ')));
        text += name.leftJustified(28) + QLatin1Char(' ') + description + QLatin1Char('\n');
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const tools::Tool tool(QStringLiteral("pelinart-dict"));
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
            "  export --salvage FILE.tsv\n"
            "                          the same from a damaged dictionary: saves what can be\n"
            "                          read, skips what cannot and says what was skipped\n"
            "  check                   check every page of the dictionary and say whether it "
            "is sound\n"
            "  index --output FILE     write the dictionary's compiled look-up index\n"
            "  ime-data --output FILE  the part of it the input method uses\n"
            "  password                give your dictionary a password of its own: asked twice\n"
            "                          on a terminal, else the first line of standard input\n\n"
            "A list is UTF-8 text: a first line \"viet<TAB>han<TAB>nghia\", then one entry a "
            "line; write a tab, line break or backslash inside a value as \\t, \\n or \\\\. "
            "The learned choices follow a line \"[picks]\" and a line "
            "\"viet<TAB>han<TAB>count\".\n\n"
            "Environment: PELINART_DICTIONARY (the dictionary file), PELINART_PASSWORD (its "
            "password); without it the one kept in the desktop keyring for the file, else the "
            "built-in password.\n\n") +
        tools::exitStatusHelp());
    args.addHelpOption();
    args.addPositionalArgument(
        QCoreApplication::translate("pelinart-dict", "command"),
        QCoreApplication::translate("pelinart-dict",
                                    "build, import, export, check, index, ime-data or password"));
    args.addPositionalArgument(
        QCoreApplication::translate("pelinart-dict", "file"),
        QCoreApplication::translate("pelinart-dict", "the list to import or export"));
    args.addOption({QStringLiteral("output"),
                    QCoreApplication::translate("pelinart-dict",
                                                "The file to build (build, index, ime-data)."),
                    QCoreApplication::translate("pelinart-dict", "file")});
    args.addOption(
        {QStringLiteral("dictionary"),
         QCoreApplication::translate("pelinart-dict", "The dictionary to import into, export from, "
                                                      "check or give a password."),
         QCoreApplication::translate("pelinart-dict", "file")});
    args.addOption(
        {QStringLiteral("salvage"),
         QCoreApplication::translate("pelinart-dict",
                                     "Export what can be read of a damaged dictionary (export).")});
    // The sources of the bundled dictionary, for build alone: listed apart
    // from the options a user gives.
    std::vector<QCommandLineOption> buildOptions;
    buildOptions.emplace_back(
        QStringLiteral("unihan"),
        QCoreApplication::translate("pelinart-dict", "Folder of the Unihan files."),
        QCoreApplication::translate("pelinart-dict", "dir"), QStringLiteral("/usr/share/unicode"));
    buildOptions.emplace_back(
        QStringLiteral("table"),
        QCoreApplication::translate("pelinart-dict",
                                    "A word table (.mim) to merge; may be repeated."),
        QCoreApplication::translate("pelinart-dict", "file"));
    buildOptions.emplace_back(
        QStringLiteral("usage"),
        QCoreApplication::translate("pelinart-dict",
                                    "Counts of running Nôm text: reading, character, count."),
        QCoreApplication::translate("pelinart-dict", "file"));
    buildOptions.emplace_back(
        QStringLiteral("words"),
        QCoreApplication::translate("pelinart-dict",
                                    "Counts of words of running Nôm text: reading, characters, "
                                    "count; words seen twice or more become entries."),
        QCoreApplication::translate("pelinart-dict", "file"));
    buildOptions.emplace_back(
        QStringLiteral("preferred"),
        QCoreApplication::translate("pelinart-dict",
                                    "Preferred characters: reading, character, reason."),
        QCoreApplication::translate("pelinart-dict", "file"));
    buildOptions.emplace_back(
        QStringLiteral("essay"),
        QCoreApplication::translate("pelinart-dict",
                                    "Character counts of a Chinese corpus (rime-essay's "
                                    "essay.txt): a weak hint."),
        QCoreApplication::translate("pelinart-dict", "file"));
    buildOptions.emplace_back(QStringLiteral("radical-names"),
                              QCoreApplication::translate(
                                  "pelinart-dict", "Vietnamese names of the 214 radicals: number, "
                                                   "radical, name."),
                              QCoreApplication::translate("pelinart-dict", "file"));
    buildOptions.emplace_back(
        QStringLiteral("glosses"),
        QCoreApplication::translate("pelinart-dict", "Vietnamese glosses of characters: reading, "
                                                     "character, gloss."),
        QCoreApplication::translate("pelinart-dict", "file"));
    buildOptions.emplace_back(
        QStringLiteral("signals"),
        QCoreApplication::translate("pelinart-dict",
                                    "Also write what each source says of each entry, as "
                                    "tab-separated text."),
        QCoreApplication::translate("pelinart-dict", "file"));
    for (QCommandLineOption& option : buildOptions) {
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        args.addOption(option);
    }
    // parse, not process: process ends the program with status 1 on a bad
    // option, which here means "nothing found".
    if (!args.parse(QCoreApplication::arguments())) {
        err() << "pelinart-dict: " << args.errorText() << "\n";
        return tools::BadUsage;
    }
    if (args.isSet(QStringLiteral("help"))) {
        out() << args.helpText() << "\n" << buildOptionsHelp(buildOptions);
        return tools::Done;
    }

    const QStringList positional = args.positionalArguments();
    const QString command = positional.value(0);
    if (command == QLatin1String("build") && positional.size() == 1)
        return build(args, secrets::PasswordChain::standard().find().password);
    if (command == QLatin1String("index") && positional.size() == 1)
        return writeIndex(args, command, lookup::CompiledIndex::Content::Full);
    if (command == QLatin1String("ime-data") && positional.size() == 1)
        return writeIndex(args, command, lookup::CompiledIndex::Content::Typing);
    if (command == QLatin1String("password") && positional.size() == 1)
        return changePassword(args);
    if (command == QLatin1String("import") && positional.size() == 2)
        return importList(args, positional[1]);
    if (command == QLatin1String("export") && positional.size() == 2)
        return args.isSet(QStringLiteral("salvage")) ? exportSalvaged(args, positional[1])
                                                     : exportList(args, positional[1]);
    if (command == QLatin1String("check") && positional.size() == 1)
        return checkDictionary(args);
    err() << args.helpText();
    return tools::BadUsage;
}
