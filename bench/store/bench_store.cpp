// How fast the dictionary answers: a reading looked up through the store
// against a bare prepared SQLCipher point query on the same file, and the
// re-open every window activation does.
#include "bench/benchdictionary.h"
#include "lookup/readinglookup.h"
#include "secrets/builtinpassword.h"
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

// The look-up the Viet-to-Han window runs: exact first, then other spellings.
void findHanOfReadingVariant(benchmark::State& state) {
    store::DictionaryDb db(benchDictionaryPath(), secrets::BuiltinPassword::value());
    if (!db.openDictionary().ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    const QString typed = QStringLiteral("hòa"); // found through its other tone placement
    for (auto _ : state)
        lookup::findHanOfReading(
            db, typed, [](const store::DictEntry& e) { benchmark::DoNotOptimize(e.han); });
}
BENCHMARK(findHanOfReadingVariant);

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
