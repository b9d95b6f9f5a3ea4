// How fast the look-up engine answers as people type: every syllable of a
// sample of the bundled dictionary typed key by key in Telex, each key composed
// into the reading box's text, looked up with ranking and learned picks, and
// the first page of nine read out. Also how long getting the index takes
// (read from the bundled index file, or compiled from the dictionary), and
// the memory it holds.
//
// Per-key times are taken one by one (a clock read costs about 20 ns, part of
// what is reported); the counters give the median and the 99th percentile of
// the five timed passes, after one warm-up pass.
#include "bench/benchdictionary.h"
#include "lookup/contextmodel.h"
#include "lookup/indexloader.h"
#include "lookup/lineconverter.h"
#include "lookup/linereader.h"
#include "lookup/lookupengine.h"
#include "secrets/builtinpassword.h"
#include "spelling/vietcomposer.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>

namespace {

// Telex keys that type a syllable: marks as doubled vowels and w, the tone last.
QString telexKeys(const QString& syllable) {
    QString keys;
    QChar tone;
    for (QChar c : syllable.normalized(QString::NormalizationForm_D)) {
        switch (c.unicode()) {
        case 0x0300:
            tone = QLatin1Char('f');
            break;
        case 0x0301:
            tone = QLatin1Char('s');
            break;
        case 0x0309:
            tone = QLatin1Char('r');
            break;
        case 0x0303:
            tone = QLatin1Char('x');
            break;
        case 0x0323:
            tone = QLatin1Char('j');
            break;
        case 0x0302:
            keys += keys.back();
            break; // â ê ô
        case 0x0306:
        case 0x031B:
            keys += QLatin1Char('w');
            break; // ă ơ ư
        case 0x0111:
            keys += QLatin1String("dd");
            break; // đ
        default:
            keys += c;
        }
    }
    if (!tone.isNull())
        keys += tone;
    return keys;
}

// Bytes allocated on the heap and not freed: what the index holds once loaded
// (freed memory kept by the allocator would hide it from the resident size).
double heapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

struct Fixture {
    store::DictionaryDb db{benchDictionaryPath(), secrets::BuiltinPassword::value()};
    bool ok = false;
    QStringList syllables; // single-syllable readings, a spread sample

    Fixture() {
        if (!db.openDictionary().ok)
            return;
        QSet<QString> readings;
        db.queryRankedEntries([&](const store::RankedEntry& e) {
            if (!e.viet.contains(QLatin1Char(' ')))
                readings.insert(e.viet);
        });
        QStringList sorted = readings.values();
        std::sort(sorted.begin(), sorted.end());
        // Every 20th reading: about 370 syllables from a to ỳ.
        for (qsizetype i = 0; i < sorted.size(); i += 20)
            syllables.append(sorted[i]);
        ok = syllables.size() >= 200;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// What every start costs: the index built with the bundled dictionary, read
// from its file and checked.
void readIndexFile(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    for (auto _ : state) {
        const auto loaded = lookup::IndexLoader::load(f.db, {PELINART_BUNDLED_INDEX});
        if (loaded.file.isEmpty())
            state.SkipWithError("the index file does not fit the dictionary");
        benchmark::DoNotOptimize(loaded.index.get());
    }
}
BENCHMARK(readIndexFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a dictionary changed since the build costs: its index compiled from it.
void compileIndex(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    for (auto _ : state) {
        auto loaded = lookup::IndexLoader::compile(f.db, lookup::CompiledIndex::Content::Full);
        benchmark::DoNotOptimize(loaded.index.get());
    }
}
BENCHMARK(compileIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// The part of loading that reads the file: every entry with its weight and mark.
void readRankedEntries(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        int rows = 0;
        f.db.queryRankedEntries([&](const store::RankedEntry&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(readRankedEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows without weights and marks, for comparison.
void readEntries(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        int rows = 0;
        f.db.forEachEntry([&](const store::DictEntry&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(readEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

void indexMemory(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    double grown = 0;
    for (auto _ : state) {
        const double before = heapBytes();
        auto loaded = lookup::IndexLoader::load(f.db, {PELINART_BUNDLED_INDEX});
        grown = heapBytes() - before;
        benchmark::DoNotOptimize(loaded.index->size());
    }
    state.counters["heap_MiB"] = grown / (1024.0 * 1024.0);
}
BENCHMARK(indexMemory)->Iterations(1);

// What each key costs: composing the text, looking it up, or both (what a
// user waits for).
enum class Work { Compose, LookUp, Both };

void typeSyllables(benchmark::State& state, Work work) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    lookup::LookupEngine index(lookup::IndexLoader::load(f.db, {PELINART_BUNDLED_INDEX}).index);
    const spelling::VietComposer composer(spelling::InputConvention::Telex);
    std::vector<QString> keys;
    std::vector<QStringList> typedTexts; // the box's text after each key
    for (const QString& s : f.syllables) {
        keys.push_back(telexKeys(s));
        typedTexts.emplace_back();
        QString text;
        for (QChar key : keys.back()) {
            text = composer.compose(text, key).value_or(text + key);
            typedTexts.back().append(text);
        }
    }
    // A few picks, so that learned order is part of the work.
    for (qsizetype i = 0; i < f.syllables.size(); i += 10) {
        const auto found = index.findHan(f.syllables[i]);
        if (found.size() > 1)
            index.setLearned(f.syllables[i], lookup::qText(found.at(found.size() - 1).han), 1);
    }

    std::vector<double> times;
    int mistyped = 0;
    const auto typeAll = [&](bool timed) {
        for (size_t s = 0; s < keys.size(); ++s) {
            QString text;
            for (qsizetype k = 0; k < keys[s].size(); ++k) {
                const QChar key = keys[s][k];
                const auto start = std::chrono::steady_clock::now();
                if (work == Work::LookUp)
                    text = typedTexts[s][k];
                else
                    text = composer.compose(text, key).value_or(text + key);
                if (work != Work::Compose) {
                    const auto found = index.findHan(text);
                    for (size_t i = found.pageBegin(0); i < found.pageEnd(0); ++i)
                        benchmark::DoNotOptimize(found.han(i).data());
                }
                const auto end = std::chrono::steady_clock::now();
                if (timed)
                    times.push_back(std::chrono::duration<double, std::nano>(end - start).count());
            }
            if (!timed && text != f.syllables[static_cast<qsizetype>(s)])
                ++mistyped;
        }
    };
    typeAll(false); // warm-up
    for (auto _ : state)
        typeAll(true);
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times.empty() ? 0.0 : times[static_cast<size_t>(share * double(times.size() - 1))];
    };
    state.counters["syllables"] = static_cast<double>(keys.size());
    state.counters["keys"] = static_cast<double>(times.size());
    state.counters["median_ns"] = at(0.5);
    state.counters["p99_ns"] = at(0.99);
    state.counters["mistyped"] = mistyped;
}
BENCHMARK_CAPTURE(typeSyllables, composeAndLookUp, Work::Both)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(typeSyllables, composeOnly, Work::Compose)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(typeSyllables, lookUpOnly, Work::LookUp)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

// A line of 12 syllables typed character by character, the whole line
// converted again after each key (the counted lines' first long lines): the
// time per key, and the memory the model of context holds.
void typeLine(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    lookup::LookupEngine index(lookup::IndexLoader::load(f.db, {PELINART_BUNDLED_INDEX}).index);
    const double before = heapBytes();
    std::string why;
    const auto model = lookup::ContextModel::readFile(PELINART_CONTEXT, &why);
    const double modelBytes = heapBytes() - before;
    if (!model) {
        state.SkipWithError(why.c_str());
        return;
    }
    QFile file(QStringLiteral(PELINART_CONTEXT));
    file.open(QIODevice::ReadOnly);
    QStringList lines;
    while (!file.atEnd() && lines.size() < 40) {
        const QStringList syllables = QString::fromUtf8(file.readLine())
                                          .section(QLatin1Char('\t'), 0, 0)
                                          .replace(QLatin1Char('|'), QLatin1Char(' '))
                                          .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (syllables.size() >= 12)
            lines.append(syllables.mid(0, 12).join(QLatin1Char(' ')));
    }
    // With the pairs of the first range(0) counted lines learned, as a
    // writer's own lines would be.
    if (const int learned = int(state.range(0)); learned > 0) {
        QFile counted(QStringLiteral(PELINART_CONTEXT));
        counted.open(QIODevice::ReadOnly);
        for (int n = 0; n < learned && !counted.atEnd();) {
            const QString text = QString::fromUtf8(counted.readLine()).trimmed();
            if (text.startsWith(QLatin1Char('#')) || !text.contains(QLatin1Char('\t')))
                continue;
            ++n;
            const QStringList syllables = text.section(QLatin1Char('\t'), 0, 0)
                                              .replace(QLatin1Char('|'), QLatin1Char(' '))
                                              .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QList<uint> han = text.section(QLatin1Char('\t'), 1).toUcs4();
            for (qsizetype i = 1; i < syllables.size() && i < han.size(); ++i)
                index.setLearned(
                    syllables[i - 1] + QLatin1Char(' ') + syllables[i],
                    QString::fromUcs4(reinterpret_cast<const char32_t*>(&han[i - 1]), 2), 1, n);
        }
    }
    lookup::LineConverter converter(index, model.get());
    std::vector<double> times;
    for (auto _ : state) {
        for (const QString& line : lines) {
            for (qsizetype k = 1; k <= line.size(); ++k) {
                const auto start = std::chrono::steady_clock::now();
                const auto converted = converter.convert(line.left(k));
                benchmark::DoNotOptimize(converted.converted.data());
                times.push_back(std::chrono::duration<double, std::micro>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
            }
        }
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times.empty() ? 0.0 : times[static_cast<size_t>(share * double(times.size() - 1))];
    };
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["model_pairs"] = static_cast<double>(model->pairs());
    state.counters["model_heap_MiB"] = modelBytes / (1024.0 * 1024.0);
}
BENCHMARK(typeLine)->Arg(0)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Lines of 30 characters read into quốc ngữ (the characters of the counted
// lines, 30 at a time): the time per line, the time the counted lines take to
// be read into the model, and the memory the model holds.
void readLine(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    const lookup::LookupEngine index(
        lookup::IndexLoader::load(f.db, {PELINART_BUNDLED_INDEX}).index);
    const double before = heapBytes();
    const auto loadStart = std::chrono::steady_clock::now();
    QString why;
    const auto model = lookup::ReadingModel::readFirst({QStringLiteral(PELINART_CONTEXT)}, &why);
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart)
            .count();
    const double modelBytes = heapBytes() - before;
    if (!model) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    QFile file(QStringLiteral(PELINART_CONTEXT));
    file.open(QIODevice::ReadOnly);
    QString characters;
    while (!file.atEnd() && characters.size() < 30 * 200)
        characters += QString::fromUtf8(file.readLine()).section(QLatin1Char('\t'), 1).trimmed();
    QStringList lines;
    const QList<uint> all = characters.toUcs4();
    for (qsizetype i = 0; i + 30 <= all.size() && lines.size() < 100; i += 30)
        lines.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&all[i]), 30));
    const lookup::LineReader reader(index, model.get());
    std::vector<double> times;
    for (auto _ : state) {
        for (const QString& line : lines) {
            const auto start = std::chrono::steady_clock::now();
            const auto read = reader.read(line);
            benchmark::DoNotOptimize(read.reading.data());
            times.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times.empty() ? 0.0 : times[static_cast<size_t>(share * double(times.size() - 1))];
    };
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["model_load_ms"] = loadMs;
    state.counters["model_heap_MiB"] = modelBytes / (1024.0 * 1024.0);
}
BENCHMARK(readLine)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
