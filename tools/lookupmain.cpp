// pelinart-lookup: prints what the dictionary windows would show for a reading
// (its characters, numbered as on the slots, most likely first) or for a
// character (its readings and meanings). Handy for scripts and for checking a
// dictionary without a display.
#include "lookup/candidatelist.h"
#include "lookup/rankedindex.h"
#include "lookup/readinglookup.h"
#include "store/dictionarydb.h"
#include "tools/exitstatus.h"
#include "tools/terminalstream.h"
#include "tools/tool.h"
#include "tools/wordlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

namespace {

bool startsWithHan(const QString& text) {
    const QList<uint> ucs4 = text.trimmed().toUcs4();
    return !ucs4.isEmpty() && QChar::script(ucs4.front()) == QChar::Script_Han;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const tools::Tool tool(QStringLiteral("pelinart-lookup"));
    QCommandLineParser args;
    args.setApplicationDescription(
        QCoreApplication::translate(
            "pelinart-lookup",
            "Looks a Vietnamese reading or a Han/Nôm character up in the pelinart dictionary.\n"
            "A reading lists its characters, numbered as the candidate slots show them; a "
            "character lists its readings with their meanings. Characters come most likely "
            "first; a reading that finds nothing finds the syllables written without tone and "
            "vowel marks (\"nguoi\"). A text may be up to 64 characters long.\n\n"
            "Environment: PELINART_DICTIONARY (the dictionary file), PELINART_PASSWORD.\n\n") +
        tools::exitStatusHelp());
    args.addHelpOption();
    args.addPositionalArgument(
        QCoreApplication::translate("pelinart-lookup", "text"),
        QCoreApplication::translate("pelinart-lookup", "a reading or a character"));
    args.addOption({QStringLiteral("dictionary"),
                    QCoreApplication::translate("pelinart-lookup", "The dictionary file."),
                    QCoreApplication::translate("pelinart-lookup", "file")});
    args.addOption({QStringLiteral("by-code"),
                    QCoreApplication::translate(
                        "pelinart-lookup", "List in character code order, as the dictionary stores "
                                           "them, one line per entry.")});
    tools::TerminalStream out(stdout);
    tools::TerminalStream err(stderr);
    // parse, not process: process ends the program with status 1 on a bad
    // option, which here means "nothing found".
    if (!args.parse(QCoreApplication::arguments())) {
        err << "pelinart-lookup: " << args.errorText() << "\n";
        return tools::BadUsage;
    }
    if (args.isSet(QStringLiteral("help")))
        args.showHelp(tools::Done);
    if (args.positionalArguments().size() != 1) {
        err << args.helpText();
        return tools::BadUsage;
    }
    const QString text = args.positionalArguments().front();
    // The spellings of a text grow with its words: a reading is a syllable
    // or a short word, and a longer text is refused before anything is read.
    if (text.trimmed().toUcs4().size() > lookup::maxReadingLength) {
        err << "pelinart-lookup: the text is longer than " << lookup::maxReadingLength
            << " characters; give one reading (a syllable or a short word) or one character\n";
        return tools::BadUsage;
    }

    // Read-only, sharing the file with any other tool that reads it.
    tools::OpenedDictionary opened = tools::Tool::openDictionary(
        args.value(QStringLiteral("dictionary")), store::Sharing::ReadOnly);
    for (const QString& message : opened.messages)
        err << "pelinart-lookup: " << message << "\n";
    if (!opened.db)
        return opened.status;
    store::DictionaryDb& db = *opened.db;

    lookup::RankedIndex index;
    index.setOrder(args.isSet(QStringLiteral("by-code")) ? lookup::CandidateOrder::ByCode
                                                         : lookup::CandidateOrder::Ranked);
    if (index.load(db) != store::QueryStatus::Done) {
        err << "pelinart-lookup: the dictionary could not be read; pelinart-dict check says "
               "whether it is damaged\n";
        return tools::NoDictionary;
    }
    // What the user chose in the windows comes first here too, unless the
    // windows were told not to learn.
    const QSettings windows(QStringLiteral("pelinart"), QStringLiteral("pelinart"));
    if (windows.value(QStringLiteral("lookup/learn"), true).toBool())
        db.queryPicks([&index](const store::Pick& pick) {
            index.setLearned(pick.viet, pick.han, pick.count);
        });
    const bool byCharacter = startsWithHan(text);
    std::vector<lookup::RankedCandidate> rows;
    if (byCharacter) {
        rows = index.findReadings(text);
    } else {
        const auto found = index.findHan(text);
        rows.assign(found.begin(), found.end());
    }
    if (rows.empty()) {
        out << tools::printable(text.trimmed()) << ": not in the dictionary\n";
        return tools::NothingFound;
    }
    // What the dictionary holds is printed with its control characters
    // escaped: an entry must not be able to drive the terminal.
    out << tools::printable(text.trimmed()) << ": " << rows.size()
        << (byCharacter ? " readings\n" : " characters\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const int slot = static_cast<int>(i) % CandidateList::slotCount;
        if (slot == 0 && rows.size() > CandidateList::slotCount)
            out << "page " << i / CandidateList::slotCount + 1 << "\n";
        const lookup::RankedCandidate& e = rows[i];
        out << "  " << slot + 1 << "  " << tools::printable(byCharacter ? e.viet : e.han) << "\t"
            << tools::printable(e.nghia);
        // Whether the reading is Sino-Vietnamese or Nôm, where the dictionary says.
        if (byCharacter && e.kind != lookup::ReadingKind::Unknown)
            out << "\t[" << (e.kind == lookup::ReadingKind::Nom ? "nôm" : "hán việt") << "]";
        out << "\n";
    }
    return tools::Done;
}
