// pelinart-dict: builds the bundled dictionary, and imports and exports
// dictionary entries as tab-separated text.
#include "secrets/builtinpassword.h"
#include "secrets/passwordchain.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "tools/dictionarybuilder.h"
#include "tools/imedatawriter.h"
#include "tools/readingspelling.h"
#include "tools/wordlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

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
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    QString error;
    const auto unihan = tools::UnihanData::load(args.value(QStringLiteral("unihan")), &error);
    if (!unihan) {
        err() << "pelinart-dict: " << error << "\n";
        return 1;
    }
    tools::DictionaryBuilder builder(*unihan, tools::readingSpelling());
    builder.addUnihanReadings();
    if (!tools::addWordTables(builder, args.values(QStringLiteral("table")), err()))
        return 1;
    if (!loadRankingSources(args, builder, &error)) {
        err() << "pelinart-dict: " << error << "\n";
        return 1;
    }
    builder.addUsageEntries();
    if (args.isSet(QStringLiteral("signals")) &&
        !writeSignals(builder, args.value(QStringLiteral("signals")), &error)) {
        err() << "pelinart-dict: " << error << "\n";
        return 1;
    }

    // Write beside the target and rename, so a failed build never leaves half a file.
    const QString temporary = output + QStringLiteral(".part");
    QFile::remove(temporary);
    if (!builder.write(temporary, password, &error)) {
        QFile::remove(temporary);
        err() << "pelinart-dict: cannot write " << output << ": " << error << "\n";
        return 1;
    }
    QFile::remove(output);
    if (!QFile::rename(temporary, output)) {
        err() << "pelinart-dict: cannot replace " << output << "\n";
        return 1;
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

std::unique_ptr<store::DictionaryDb> openTarget(const QCommandLineParser& args,
                                                const QByteArray& password) {
    QString path = args.value(QStringLiteral("dictionary"));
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
        path = location.path;
    }
    auto db = std::make_unique<store::DictionaryDb>(path, password);
    const store::OpenResult opened = db->openDictionary();
    if (!opened.ok) {
        err() << "pelinart-dict: " << opened.detail << "\n";
        return nullptr;
    }
    return db;
}

int importList(const QCommandLineParser& args, const QString& file, const QByteArray& password) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        err() << "pelinart-dict: cannot read " << file << ": " << input.errorString() << "\n";
        return 1;
    }
    const tools::ParsedWordList parsed = tools::parseWordList(input.readAll());
    if (!parsed.problems.empty()) {
        for (const auto& problem : parsed.problems)
            err() << file << ":" << problem.line << ": " << problem.what << "\n";
        err() << "pelinart-dict: nothing imported\n";
        return 1;
    }
    auto db = openTarget(args, password);
    if (!db)
        return 1;
    const store::StatementResult result = db->insertEntries(parsed.entries);
    if (!result.ok) {
        err() << "pelinart-dict: nothing imported: " << result.detail << "\n";
        return 1;
    }
    out() << "imported " << result.changedRows << " entries ("
          << parsed.entries.size() - static_cast<size_t>(result.changedRows)
          << " were there already)\n";
    return 0;
}

int exportList(const QCommandLineParser& args, const QString& file, const QByteArray& password) {
    auto db = openTarget(args, password);
    if (!db)
        return 1;
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly)) {
        err() << "pelinart-dict: cannot write " << file << ": " << output.errorString() << "\n";
        return 1;
    }
    output.write(tools::headerLine());
    int count = 0;
    const store::QueryStatus status = db->forEachEntry([&](const store::DictEntry& entry) {
        output.write(tools::formatEntry(entry));
        ++count;
    });
    if (status != store::QueryStatus::Done || !output.commit()) {
        err() << "pelinart-dict: export failed\n";
        return 1;
    }
    out() << "exported " << count << " entries to " << file << "\n";
    return 0;
}

// The input method's data from a dictionary made with the built-in password
// (the bundled one by default).
int imeData(const QCommandLineParser& args) {
    const QString output = args.value(QStringLiteral("output"));
    if (output.isEmpty()) {
        err() << "pelinart-dict ime-data: --output is required\n";
        return 2;
    }
    auto db = openTarget(args, secrets::BuiltinPassword::value());
    if (!db)
        return 1;
    tools::ImeDataWriter writer;
    QString error;
    if (!writer.collect(*db, &error) || !writer.write(output, &error)) {
        err() << "pelinart-dict: cannot make " << output << ": " << error << "\n";
        return 1;
    }
    out() << "wrote " << output << ": " << writer.readingCount() << " readings, "
          << writer.characterCount() << " characters\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelinart-dict"));
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "Builds the pelinart dictionary, and imports or exports its entries.\n\n"
        "  build --output FILE     build the bundled dictionary from Unihan and word tables\n"
        "  import FILE.tsv         add the entries of a tab-separated list\n"
        "  export FILE.tsv         write every entry as a tab-separated list\n"
        "  ime-data --output FILE  write the input method's data from the dictionary\n\n"
        "A list is UTF-8 text: a first line \"viet<TAB>han<TAB>nghia\", then one entry a "
        "line; write a tab, line break or backslash inside a value as \\t, \\n or \\\\.\n\n"
        "Environment: PELINART_DICTIONARY (the dictionary file), PELINART_PASSWORD (its "
        "password)."));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("command"),
                               QStringLiteral("build, import, export or ime-data"));
    args.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("the list to import or export"));
    args.addOption({QStringLiteral("output"), QStringLiteral("The file to build (build, ime-data)."),
                    QStringLiteral("file")});
    args.addOption({QStringLiteral("unihan"), QStringLiteral("Folder of the Unihan files."),
                    QStringLiteral("dir"), QStringLiteral("/usr/share/unicode")});
    args.addOption({QStringLiteral("table"),
                    QStringLiteral("A word table (.mim) to merge; may be repeated."),
                    QStringLiteral("file")});
    args.addOption({QStringLiteral("dictionary"),
                    QStringLiteral("The dictionary to import into or export from."),
                    QStringLiteral("file")});
    // The weights of the characters of a reading (build only).
    args.addOption({QStringLiteral("usage"),
                    QStringLiteral("Counts of running Nôm text: reading, character, count."),
                    QStringLiteral("file")});
    args.addOption({QStringLiteral("words"),
                    QStringLiteral("Counts of words of running Nôm text: reading, characters, "
                                   "count; words seen twice or more become entries."),
                    QStringLiteral("file")});
    args.addOption({QStringLiteral("preferred"),
                    QStringLiteral("Preferred characters: reading, character, reason."),
                    QStringLiteral("file")});
    args.addOption({QStringLiteral("essay"),
                    QStringLiteral("Character counts of a Chinese corpus (rime-essay's "
                                   "essay.txt): a weak hint."),
                    QStringLiteral("file")});
    args.addOption({QStringLiteral("signals"),
                    QStringLiteral("Also write what each source says of each entry, as "
                                   "tab-separated text."),
                    QStringLiteral("file")});
    args.process(app);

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
    return 2;
}
