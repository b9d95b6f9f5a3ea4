// How fast the ranked index answers as people type: every syllable of a
// sample of the bundled dictionary typed key by key in Telex, each key composed
// into the reading box's text, looked up with ranking and learned picks, and
// the first page of nine read out. Also how long loading takes, and the
// memory the index holds.
//
// Per-key times are taken one by one (a clock read costs about 20 ns, part of
// what is reported); the counters give the median and the 99th percentile of
// the five timed passes, after one warm-up pass.
#include "bench/benchdictionary.h"
#include "lookup/rankedindex.h"
#include "spelling/vietcomposer.h"
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"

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

void loadIndex(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    for (auto _ : state) {
        lookup::RankedIndex index;
        benchmark::DoNotOptimize(index.load(f.db));
    }
}
BENCHMARK(loadIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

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
        auto index = std::make_unique<lookup::RankedIndex>();
        index->load(f.db);
        grown = heapBytes() - before;
        benchmark::DoNotOptimize(index->entryCount());
    }
    state.counters["heap_MiB"] = grown / (1024.0 * 1024.0);
}
BENCHMARK(indexMemory)->Iterations(1);

// What each key costs: composing the text, looking it up, or both (what a
// user waits for).
enum class Work { Compose, LookUp, Both };

void typeSyllables(benchmark::State& state, Work work) {
    Fixture& f = fixture();
    lookup::RankedIndex index;
    if (!f.ok || index.load(f.db) != store::QueryStatus::Done) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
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
            index.setLearned(f.syllables[i], found.back().han, 1);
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
                    for (size_t i = 0; i < std::min<size_t>(found.size(), 9); ++i)
                        benchmark::DoNotOptimize(found[i].han.constData());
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

BENCHMARK_MAIN();
