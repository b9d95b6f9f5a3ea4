// pelinart-lookup: prints what the dictionary windows would show for a reading
// (its characters, numbered as on the slots) or for a character (its readings
// and meanings). Handy for scripts and for checking a dictionary without a display.
#include "lookup/candidatelist.h"
#include "lookup/readinglookup.h"
#include "secrets/passwordchain.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

bool startsWithHan(const QString& text) {
    const QList<uint> ucs4 = text.trimmed().toUcs4();
    return !ucs4.isEmpty() && QChar::script(ucs4.front()) == QChar::Script_Han;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelinart-lookup"));
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "Looks a Vietnamese reading or a Han/Nôm character up in the pelinart dictionary.\n"
        "A reading lists its characters, numbered as the candidate slots show them; a "
        "character lists its readings with their meanings.\n\n"
        "Environment: PELINART_DICTIONARY (the dictionary file), PELINART_PASSWORD."));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("text"), QStringLiteral("a reading or a character"));
    args.addOption({QStringLiteral("dictionary"), QStringLiteral("The dictionary file."),
                    QStringLiteral("file")});
    args.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.positionalArguments().size() != 1) {
        err << args.helpText();
        return 2;
    }
    const QString text = args.positionalArguments().front();

    QString path = args.value(QStringLiteral("dictionary"));
    if (!args.isSet(QStringLiteral("dictionary"))) {
        // The user's dictionary: its copy is made now that it is opened, not before.
        store::DictionaryLocation location =
            store::DictionaryLocation::resolve(QCoreApplication::applicationDirPath());
        location.prepareUserCopy(); // a failure is logged; the open below then says why
        path = location.path;
    }
    store::DictionaryDb db(path, secrets::PasswordChain::standard().find().password);
    const store::OpenResult opened = db.openDictionary();
    if (!opened.ok) {
        err << "pelinart-lookup: " << opened.detail << "\n";
        return 1;
    }

    std::vector<store::DictEntry> rows;
    const bool byCharacter = startsWithHan(text);
    const auto collect = [&](const store::DictEntry& e) { rows.push_back(e); };
    const store::QueryStatus status = byCharacter ? db.queryReadingsOfHan(text, collect)
                                                  : lookup::findHanOfReading(db, text, collect);
    if (status == store::QueryStatus::Failed) {
        err << "pelinart-lookup: the dictionary could not be read\n";
        return 1;
    }
    if (rows.empty()) {
        out << text.trimmed() << ": not in the dictionary\n";
        return 3;
    }
    out << text.trimmed() << ": " << rows.size() << (byCharacter ? " readings\n" : " characters\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const int slot = static_cast<int>(i) % CandidateList::slotCount;
        if (slot == 0 && rows.size() > CandidateList::slotCount)
            out << "page " << i / CandidateList::slotCount + 1 << "\n";
        const store::DictEntry& e = rows[i];
        out << "  " << slot + 1 << "  " << (byCharacter ? e.viet : e.han) << "\t" << e.nghia
            << "\n";
    }
    return 0;
}
