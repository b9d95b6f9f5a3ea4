// pelinart-lookup: prints what the dictionary windows would show for a reading
// (its characters, numbered as on the slots, most likely first) or for a
// character (its readings and meanings). Handy for scripts and for checking a
// dictionary without a display.
#include "i18n/language.h"
#include "lookup/cleantext.h"
#include "lookup/indexloader.h"
#include "lookup/lineconverter.h"
#include "lookup/linereader.h"
#include "lookup/lookupengine.h"
#include "lookup/meaningtext.h"
#include "lookup/readinglookup.h"
#include "store/dictionarydb.h"
#include "tools/exitstatus.h"
#include "tools/terminalstream.h"
#include "tools/tool.h"
#include "tools/wordlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

bool startsWithHan(const QString& text) {
    const QList<uint> ucs4 = text.trimmed().toUcs4();
    return !ucs4.isEmpty() && QChar::script(ucs4.front()) == QChar::Script_Han;
}

using Language = lookup::MeaningText::Language;

// One candidate, numbered as its slot (0-8).
void printRow(const lookup::CompiledIndex::Entry& e, int slot, bool byCharacter, Language meanings,
              tools::TerminalStream& out) {
    using lookup::qText;
    out << "  " << slot + 1 << "  " << tools::printable(qText(byCharacter ? e.reading : e.han))
        << "\t" << tools::printable(lookup::MeaningText::column(e, meanings));
    // Whether the reading is Sino-Vietnamese or Nôm, where the dictionary says.
    if (byCharacter && e.kind != lookup::ReadingKind::Unknown)
        out << "\t[" << (e.kind == lookup::ReadingKind::Nom ? "nôm" : "hán việt") << "]";
    out << "\n";
}

// The candidates of a text, nine to a page, numbered as the slots show them.
void printRows(const lookup::CompiledIndex& index, const QString& text,
               const std::vector<std::uint32_t>& entries, bool byCharacter, Language meanings,
               tools::TerminalStream& out) {
    // What the dictionary holds is printed with its control characters
    // escaped: an entry must not be able to drive the terminal.
    out << tools::printable(text) << ": " << entries.size()
        << (byCharacter ? " readings\n" : " characters\n");
    const std::size_t pages = (entries.size() + lookup::pageSize - 1) / lookup::pageSize;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (pages > 1 && i % lookup::pageSize == 0)
            out << "page " << i / lookup::pageSize + 1 << "\n";
        printRow(index.entry(entries[i]), int(i % lookup::pageSize), byCharacter, meanings, out);
    }
}

// The line for a text the dictionary does not hold, in the user's language.
QString notInTheDictionary(const QString& text) {
    return QCoreApplication::translate("pelinart-lookup", "%1: not in the dictionary")
        .arg(tools::printable(text));
}

// Prints what the dictionary holds for one text: its characters (a
// reading) or its readings (a character), numbered as the slots show them.
// Done when something was found.
int answer(lookup::LookupEngine& index, const QString& given, Language meanings,
           tools::TerminalStream& out) {
    const QString text = given.trimmed();
    if (text.isEmpty()) {
        out << QCoreApplication::translate("pelinart-lookup", "(empty): nothing to look up")
            << "\n";
        return tools::NothingFound;
    }
    if (text.toUcs4().size() > lookup::maxReadingLength) {
        out << QCoreApplication::translate("pelinart-lookup", "%1…: longer than %2 characters")
                   .arg(tools::printable(text.left(lookup::maxReadingLength)))
                   .arg(lookup::maxReadingLength)
            << "\n";
        return tools::NothingFound;
    }
    const bool byCharacter = startsWithHan(text);
    const lookup::LookupEngine::Answer rows =
        byCharacter ? index.findReadings(text) : index.findHan(text);
    if (rows.empty()) {
        out << notInTheDictionary(text) << "\n";
        return tools::NothingFound;
    }
    std::vector<std::uint32_t> entries;
    for (std::size_t i = 0; i < rows.size(); ++i)
        entries.push_back(rows.number(i));
    printRows(*index.index(), text, entries, byCharacter, meanings, out);
    return tools::Done;
}

// Converts a whole line: the line's characters first, then each syllable's
// candidates as a look-up of it alone prints them, ordered for the line.
int answerLine(lookup::LineConverter& converter, const QString& given, Language meanings,
               tools::TerminalStream& out) {
    const QString text = given.trimmed();
    if (text.isEmpty()) {
        out << "(empty)\n";
        return tools::NothingFound;
    }
    // Too many characters is refused before any work is done on them.
    const bool tooLong = text.size() > lookup::LineConverter::maxCharacters;
    const lookup::LineConverter::Line line =
        tooLong ? lookup::LineConverter::Line{} : converter.convert(text);
    const auto syllables = std::count_if(line.tokens.begin(), line.tokens.end(),
                                         [](const auto& t) { return t.syllable; });
    if (tooLong || syllables > lookup::LineConverter::maxSyllables) {
        out << QCoreApplication::translate("pelinart-lookup",
                                           "%1…: longer than %2 syllables or %3 characters")
                   .arg(tools::printable(text.left(64)))
                   .arg(lookup::LineConverter::maxSyllables)
                   .arg(lookup::LineConverter::maxCharacters)
            << "\n";
        return tools::NothingFound;
    }
    out << tools::printable(line.converted) << "\n";
    for (const lookup::LineConverter::Token& token : line.tokens) {
        if (!token.syllable)
            continue;
        if (token.candidates.empty())
            out << notInTheDictionary(token.text) << "\n";
        else
            printRows(*converter.index(), token.text, token.candidates, false, meanings, out);
    }
    return line.allFound ? tools::Done : tools::NothingFound;
}

// Reads a line of characters: the line's reading first, then each
// character's readings in the line's order, with their meanings.
int answerRead(const lookup::LineReader& reader, const lookup::CompiledIndex& index,
               const QString& given, Language meanings, tools::TerminalStream& out) {
    const QString text = given.trimmed();
    if (text.isEmpty()) {
        out << "(empty)\n";
        return tools::NothingFound;
    }
    const lookup::LineReader::Line line = reader.read(text);
    out << tools::printable(line.reading) << "\n";
    for (const lookup::LineReader::Token& token : line.tokens) {
        if (!token.character)
            continue;
        if (token.readings.empty())
            out << notInTheDictionary(token.text) << "\n";
        else
            printRows(index, token.text, token.readings, true, meanings, out);
    }
    return line.allFound ? tools::Done : tools::NothingFound;
}

// The texts of standard input, one a line, read straight from the file
// descriptor: an input that cannot be read (a folder, a closed descriptor)
// ends the reading with why, never as an endless run of empty lines.
class InputLines {
public:
    enum class Next { Line, End, Failed };
    // A line longer than longest is cut there, the rest skipped: it answers
    // as too long. 0: no limit.
    explicit InputLines(std::size_t longest)
        : longest_(longest ? qsizetype(longest) : std::numeric_limits<qsizetype>::max()) {}

    // One line without its line break (and a CR before it).
    Next read(QByteArray& line) {
        line.clear();
        bool cut = false;
        for (;;) {
            const qsizetype end = buffer_.indexOf('\n');
            if (end >= 0 || ended_) {
                if (end < 0 && buffer_.isEmpty() && line.isEmpty() && !cut)
                    return failed_ ? Next::Failed : Next::End;
                const qsizetype take = end >= 0 ? end : buffer_.size();
                if (!cut)
                    line += buffer_.left(std::min<qsizetype>(take, longest_ - line.size()));
                buffer_.remove(0, end >= 0 ? end + 1 : take);
                while (line.endsWith('\r'))
                    line.chop(1);
                return Next::Line;
            }
            // No line break yet: keep what fits, then read on.
            if (!cut) {
                line += buffer_.left(longest_ - line.size());
                cut = line.size() >= longest_;
            }
            buffer_.clear();
            fill();
        }
    }
    // Why reading failed (an errno value), 0 when it did not.
    int error() const { return error_; }

private:
    void fill() {
        char chunk[1 << 14];
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error_ = errno;
                failed_ = ended_ = true;
            } else if (got == 0) {
                ended_ = true;
            } else {
                buffer_.append(chunk, got);
            }
            return;
        }
    }

    qsizetype longest_;
    QByteArray buffer_;
    bool ended_ = false, failed_ = false;
    int error_ = 0;
};

// A text read from standard input that cannot be looked up as it is: not
// UTF-8, or holding a NUL or another control character. Empty when it can.
QString unusableText(const QByteArray& line) {
    if (!lookup::CleanText::isClean(std::string_view(line.constData(), line.size())))
        return QStringLiteral("(line not looked up: it is not UTF-8 text, or holds control "
                              "characters)\n");
    return {};
}

// The counted lines installed with the program. PELINART_CONTEXT names
// others (to measure a model on lines it did not count).
QStringList countedLines() {
    if (qEnvironmentVariableIsSet("PELINART_CONTEXT"))
        return {qEnvironmentVariable("PELINART_CONTEXT")};
    return lookup::ContextModel::installedFiles(QCoreApplication::applicationDirPath());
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
            "vowel marks (\"nguoi\"). A text may be up to 64 characters long. With - as the text, "
            "the texts are read from standard input, one a line, and each is answered in turn, "
            "the answers separated by an empty line.\n\n"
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
    args.addOption({QStringLiteral("line"),
                    QCoreApplication::translate(
                        "pelinart-lookup",
                        "Convert the text as a whole line of syllables (up to 64): the line's "
                        "characters first, then each syllable's candidates ordered for the "
                        "line.")});
    args.addOption(
        {QStringLiteral("read"),
         QCoreApplication::translate(
             "pelinart-lookup", "Read the text as a line of Han/Nôm characters, of any length: its "
                                "reading in quốc ngữ first, then each character's readings in the "
                                "line's order, with their meanings.")});
    args.addOption({QStringLiteral("meanings"),
                    QCoreApplication::translate(
                        "pelinart-lookup",
                        "The language of the meanings: vi (the Vietnamese gloss where there is "
                        "one, else the English meaning) or en (the dictionary's meanings). "
                        "Default: the locale's language."),
                    QStringLiteral("vi|en")});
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
    Language meanings = i18n::Translations::systemLanguage() == i18n::Language::Vietnamese
                            ? Language::Vietnamese
                            : Language::English;
    if (args.isSet(QStringLiteral("meanings"))) {
        const QString language = args.value(QStringLiteral("meanings"));
        if (language == QLatin1String("vi")) {
            meanings = Language::Vietnamese;
        } else if (language == QLatin1String("en")) {
            meanings = Language::English;
        } else {
            err << "pelinart-lookup: "
                << QCoreApplication::translate("pelinart-lookup",
                                               "--meanings takes vi or en, not %1")
                       .arg(tools::printable(language))
                << "\n";
            return tools::BadUsage;
        }
    }
    const QString text = args.positionalArguments().front();
    const bool fromInput = text == QLatin1String("-");
    const bool wholeLine = args.isSet(QStringLiteral("line"));
    const bool reading = args.isSet(QStringLiteral("read"));
    if (wholeLine && reading) {
        err << "pelinart-lookup: --line and --read go one at a time\n";
        return tools::BadUsage;
    }
    if (wholeLine && !fromInput && text.size() > lookup::LineConverter::maxCharacters) {
        err << "pelinart-lookup: "
            << QCoreApplication::translate("pelinart-lookup",
                                           "the line is longer than %1 characters")
                   .arg(lookup::LineConverter::maxCharacters)
            << "\n";
        return tools::BadUsage;
    }
    // The spellings of a text grow with its words: a reading is a syllable
    // or a short word, and a longer text is refused before anything is read.
    if (!wholeLine && !reading && !fromInput &&
        text.trimmed().toUcs4().size() > lookup::maxReadingLength) {
        err << "pelinart-lookup: "
            << QCoreApplication::translate("pelinart-lookup",
                                           "the text is longer than %1 characters; give one "
                                           "reading (a syllable or a short word) or one character")
                   .arg(lookup::maxReadingLength)
            << "\n";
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

    // The index built with the bundled dictionary when it fits this one.
    const lookup::IndexLoader::Loaded loaded = lookup::IndexLoader::load(
        db, lookup::IndexLoader::installedFiles(QCoreApplication::applicationDirPath()));
    lookup::LookupEngine index(loaded.index);
    index.setOrder(args.isSet(QStringLiteral("by-code")) ? lookup::CandidateOrder::ByCode
                                                         : lookup::CandidateOrder::Ranked);
    if (!loaded.index) {
        err << "pelinart-lookup: the dictionary could not be read; pelinart-dict check says "
               "whether it is damaged\n";
        return tools::NoDictionary;
    }
    // What the user chose in the windows comes first here too, unless the
    // windows were told not to learn.
    const QSettings windows(QStringLiteral("pelinart"), QStringLiteral("pelinart"));
    // The input method's picks count too.
    if (windows.value(QStringLiteral("lookup/learn"), true).toBool()) {
        store::QueryStatus read;
        for (const store::Pick& pick : tools::Tool::picksWithInputMethod(db, &read))
            index.setLearned(pick.viet, pick.han, pick.count, pick.last);
    }
    // Which character follows which, for whole lines.
    std::unique_ptr<const lookup::ContextModel> context;
    if (wholeLine) {
        context = lookup::ContextModel::readFirst(countedLines());
        if (!context)
            err << "pelinart-lookup: no model of context found: each syllable converts alone\n";
    }
    // How characters are read in running text, for --read: the same counted lines.
    std::unique_ptr<const lookup::ReadingModel> readings;
    if (reading) {
        QString why;
        readings = lookup::ReadingModel::readFirst(countedLines(), &why);
        if (!readings)
            err << "pelinart-lookup: no counted lines found (" << why
                << "): each character is read as the dictionary lists it first\n";
    }
    lookup::LineConverter converter(index, context.get());
    const lookup::LineReader reader(index, readings.get());
    const auto respond = [&](const QString& given) {
        if (reading)
            return answerRead(reader, *index.index(), given, meanings, out);
        return wholeLine ? answerLine(converter, given, meanings, out)
                         : answer(index, given, meanings, out);
    };
    if (!fromInput)
        return respond(text);
    // One text a line, each answered in turn and at once, answers apart by
    // one empty line. When the answers can no longer be written (the reader
    // is gone), the reading stops.
    // A line of characters to read may be of any length.
    InputLines input(reading ? 0 : 4 * 1024);
    int status = tools::Done;
    bool first = true;
    QByteArray line;
    InputLines::Next next;
    while ((next = input.read(line)) == InputLines::Next::Line) {
        if (!first)
            out << "\n";
        first = false;
        if (const QString unusable = unusableText(line); !unusable.isEmpty()) {
            out << unusable;
            status = tools::NothingFound;
        } else if (respond(QString::fromUtf8(line)) != tools::Done) {
            status = tools::NothingFound;
        }
        if (!out.flushed()) {
            err << "pelinart-lookup: the answers cannot be written: "
                << QString::fromLocal8Bit(std::strerror(errno)) << "\n";
            return tools::BadUsage;
        }
    }
    if (next == InputLines::Next::Failed) {
        err << "pelinart-lookup: standard input cannot be read: "
            << QString::fromLocal8Bit(std::strerror(input.error())) << "\n";
        return tools::BadUsage;
    }
    return status;
}
