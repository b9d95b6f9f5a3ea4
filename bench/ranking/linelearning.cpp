// How much a writer gains from what the line conversion learns: the lines of
// a file (`syllables<TAB>characters`, as the counted lines) converted one
// after the other as a writer types them, each corrected before the next is
// typed, so that its pairs are learned as the window learns a line sent.
// Prints the share of syllables right on the first try, with nothing learned
// and while learning, for prose (five syllables or more) and vocabulary
// (up to four) apart; then the same lines typed once more.
// Usage: bench_linelearning LINES.tsv  (the bundled dictionary and counted
// lines; PELINART_DICTIONARY and PELINART_CONTEXT for others)
#include "bench/benchdictionary.h"
#include "lookup/contextmodel.h"
#include "lookup/indexloader.h"
#include "lookup/lineconverter.h"
#include "lookup/lookupengine.h"
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

struct Line {
    QString syllables; // with spaces between
    QList<uint> characters;
};

struct Score {
    int prose = 0, proseRight = 0, vocabulary = 0, vocabularyRight = 0;
    void add(int syllables, int right) {
        (syllables >= 5 ? prose : vocabulary) += syllables;
        (syllables >= 5 ? proseRight : vocabularyRight) += right;
    }
    void print(const char* what) const {
        std::printf("%-34s prose %5.1f%% (%d of %d)  vocabulary %5.1f%% (%d of %d)\n", what,
                    100.0 * proseRight / std::max(prose, 1), proseRight, prose,
                    100.0 * vocabularyRight / std::max(vocabulary, 1), vocabularyRight, vocabulary);
    }
};

// Converts each line; with learn, corrects it afterwards: each pair of
// neighbouring syllables is learned with the characters the line should have.
Score typeLines(lookup::LineConverter& converter, lookup::LookupEngine& engine,
                const std::vector<Line>& lines, bool learn, std::int64_t& clock) {
    Score score;
    for (const Line& line : lines) {
        const lookup::LineConverter::Line got = converter.convert(line.syllables);
        std::vector<const lookup::LineConverter::Token*> syllables;
        for (const lookup::LineConverter::Token& t : got.tokens) {
            if (t.syllable)
                syllables.push_back(&t);
        }
        if (syllables.size() != std::size_t(line.characters.size()))
            continue;
        int right = 0;
        // The entry of each syllable that has the right character, if any.
        std::vector<std::optional<std::uint32_t>> wanted(syllables.size());
        for (std::size_t i = 0; i < syllables.size(); ++i) {
            const std::uint32_t want = line.characters[qsizetype(i)];
            for (std::size_t c = 0; c < syllables[i]->candidates.size(); ++c) {
                const std::uint32_t n = syllables[i]->candidates[c];
                const QList<uint> han = lookup::qText(engine.index()->han(n)).toUcs4();
                if (han.size() == 1 && han.front() == want) {
                    wanted[i] = n;
                    right += c == 0 ? 1 : 0;
                    break;
                }
            }
        }
        score.add(int(syllables.size()), right);
        if (!learn)
            continue;
        for (std::size_t i = 1; i < syllables.size(); ++i) {
            if (!wanted[i - 1] || !wanted[i])
                continue;
            const lookup::CompiledIndex::Entry a = engine.index()->entry(*wanted[i - 1]);
            const lookup::CompiledIndex::Entry b = engine.index()->entry(*wanted[i]);
            const std::string reading = lookup::LineConverter::pairKey(a.reading, b.reading);
            const std::string han = std::string(a.han).append(b.han);
            engine.setLearned(QString::fromStdString(reading), QString::fromStdString(han),
                              engine.learnedCount(reading, han) + 1, ++clock);
        }
    }
    return score;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LINES.tsv\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Line> lines;
    while (!file.atEnd()) {
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = text.split(QLatin1Char('\t'));
        if (fields.size() == 2)
            lines.push_back({QString(fields[0]).replace(QLatin1Char('|'), QLatin1Char(' ')),
                             fields[1].toUcs4()});
    }
    store::DictionaryDb db(benchDictionaryPath(), secrets::BuiltinPassword::value());
    if (!db.openDictionary().ok) {
        std::fprintf(stderr, "cannot open the dictionary\n");
        return 1;
    }
    lookup::LookupEngine engine(lookup::IndexLoader::load(db, {PELINART_BUNDLED_INDEX}).index);
    std::string why;
    // PELINART_CONTEXT names other counted lines (to measure on lines the model did not count).
    const std::string context = qEnvironmentVariableIsSet("PELINART_CONTEXT")
                                    ? qEnvironmentVariable("PELINART_CONTEXT").toStdString()
                                    : std::string(PELINART_CONTEXT);
    const auto model = lookup::ContextModel::readFile(context, &why);
    if (!engine.index() || !model) {
        std::fprintf(stderr, "cannot read the index or the model: %s\n", why.c_str());
        return 1;
    }
    lookup::LineConverter converter(engine, model.get());
    std::int64_t clock = 0;
    std::printf("%zu lines\n", lines.size());
    typeLines(converter, engine, lines, false, clock).print("nothing learned:");
    typeLines(converter, engine, lines, true, clock).print("corrected line by line:");
    typeLines(converter, engine, lines, false, clock).print("the same lines typed again:");
    return 0;
}
