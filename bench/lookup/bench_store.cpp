// How fast the dictionary answers: a reading looked up through the store
// against a bare prepared SQLCipher point query on the same file, the
// re-open every window activation does, long texts, and the checks of the
// whole file.
#include "bench/benchdictionary.h"
#include "lookup/readinglookup.h"
#include "secrets/builtinpassword.h"
#include "spelling/vietspelling.h"
#include "store/dictionarydb.h"
#include "store/sqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void queryHanOfReading(benchmark::State& state) {
    store::DictionaryDb db(benchDictionaryPath(), secrets::BuiltinPassword::value());
    if (!db.openDictionary().ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    const QString reading = QStringLiteral("nam");
    int rows = 0;
    for (auto _ : state) {
        db.queryHanOfReading(reading, [&](const store::DictEntry& e) {
            benchmark::DoNotOptimize(e.han);
            ++rows;
        });
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(queryHanOfReading);

// The floor: one prepared statement, reused, reading the same rows.
void barePreparedQuery(benchmark::State& state) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(benchDictionaryPath().toLocal8Bit().constData(), &raw, SQLITE_OPEN_READWRITE,
                    nullptr);
    store::SqliteHandle db(raw);
    const QByteArray key = secrets::BuiltinPassword::value();
    sqlite3_key(db.get(), key.constData(), static_cast<int>(key.size()));
    store::execute(db.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.get(), "select viet, han, nghia from dict where viet = ? order by han",
                       -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, "nam", 3, SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}
BENCHMARK(barePreparedQuery);

void reopenOpenDictionary(benchmark::State& state) {
    store::DictionaryDb db(benchDictionaryPath(), secrets::BuiltinPassword::value());
    db.openDictionary();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.openDictionary().ok);
}
BENCHMARK(reopenOpenDictionary);

void firstOpen(benchmark::State& state) {
    for (auto _ : state) {
        store::DictionaryDb db(benchDictionaryPath(), secrets::BuiltinPassword::value());
        benchmark::DoNotOptimize(db.openDictionary().ok);
    }
}
BENCHMARK(firstOpen)->Unit(benchmark::kMillisecond);

// A text of n characters made of syllables in the newer tone placement, so
// that every word has another spelling.
QString longText(qsizetype characters) {
    QString text;
    while (text.size() < characters)
        text += QStringLiteral("hòa ");
    text.truncate(characters);
    return text;
}

// The spellings of a text: the work should grow with its length, not faster.
void toneVariantsOfLongText(benchmark::State& state) {
    const QString text = longText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(spelling::VietSpelling::toneVariants(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(toneVariantsOfLongText)
    ->RangeMultiplier(4)
    ->Range(64, 65536)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// What the program runs after its first paint when the file changed, and
// what pelinart-dict check runs.
void checkWholeFile(benchmark::State& state) {
    const auto depth = state.range(0) == 0 ? store::DictionaryDb::CheckDepth::Quick
                                           : store::DictionaryDb::CheckDepth::Full;
    state.SetLabel(state.range(0) == 0 ? "quick_check" : "integrity_check");
    for (auto _ : state) {
        // A fresh connection each time: nothing of the file is cached yet.
        store::DictionaryDb db(benchDictionaryPath(), secrets::BuiltinPassword::value(),
                               store::Sharing::ReadOnly);
        if (!db.openDictionary().ok) {
            state.SkipWithError("cannot open the dictionary");
            return;
        }
        benchmark::DoNotOptimize(db.checkIntegrity(depth).verdict);
    }
}
BENCHMARK(checkWholeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
