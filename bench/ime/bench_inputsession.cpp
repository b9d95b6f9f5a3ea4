// The input method's work per key, inside the engine and without fcitx5:
// composing the reading with Telex, looking it up in the compiled index and
// cutting the page of candidates. Also the cost of reading the data file.
#include "ime/inputsession.h"
#include "lookup/contextmodel.h"
#include "lookup/lookupengine.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

const std::string dataFile = PELINART_BUILD_DIR "/share/pelinart/pelinart-ime.dat";
const std::string contextFile = PELINART_BUILD_DIR "/share/pelinart/pelinart-context.tsv";

std::shared_ptr<const lookup::CompiledIndex> data() {
    static const std::shared_ptr<const lookup::CompiledIndex> loaded =
        lookup::CompiledIndex::readFile(dataFile, nullptr);
    return loaded;
}

// Types keys, then a closing key, again and again; the time is per key.
void typeWord(benchmark::State& state, const std::u32string& keys, ime::KeyPress last) {
    lookup::LookupEngine engine(data());
    engine.setLearned(QStringLiteral("nam"), QStringLiteral("喃"), 1);
    ime::InputSession session(&engine);
    std::size_t candidates = 0;
    for (auto _ : state) {
        for (char32_t c : keys) {
            session.press(ime::KeyPress::of(c));
            candidates += session.pageCandidates().size();
        }
        benchmark::DoNotOptimize(session.press(last));
    }
    benchmark::DoNotOptimize(candidates);
    state.SetItemsProcessed(state.iterations() * std::int64_t(keys.size() + 1));
    state.counters["per_key"] = benchmark::Counter(
        double(state.iterations()) * double(keys.size() + 1),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_TypeNamPick(benchmark::State& state) {
    typeWord(state, U"nam", ime::KeyPress::of(U'1'));
}
void BM_TypeNguoiTelex(benchmark::State& state) {
    typeWord(state, U"ngwowif", ime::KeyPress::named(ime::KeyPress::Name::Escape));
}
void BM_TypeNothingFound(benchmark::State& state) {
    typeWord(state, U"qwrtp", ime::KeyPress::named(ime::KeyPress::Name::Escape));
}
void BM_TypeLongWord(benchmark::State& state) {
    typeWord(state, U"nghieeng", ime::KeyPress::named(ime::KeyPress::Name::Space));
}

// Whole phrases: a line of 12 syllables in Telex, the line converted again
// at every key; Escape drops it. The time is per key.
void BM_TypePhrase(benchmark::State& state) {
    lookup::LookupEngine engine(data());
    ime::InputSession session(&engine);
    session.setConvertPhrases(true);
    session.setContextModel(lookup::ContextModel::readFile(contextFile, nullptr));
    const std::u32string keys =
        U"tawngj bawts ddaauf tuwf gaf gays mootj tieengs trauu bof lucj tucj";
    std::size_t shown = 0;
    for (auto _ : state) {
        for (char32_t c : keys) {
            session.press(c == U' ' ? ime::KeyPress::named(ime::KeyPress::Name::Space)
                                    : ime::KeyPress::of(c));
            shown += session.preedit().size();
        }
        session.press(ime::KeyPress::named(ime::KeyPress::Name::Escape));
    }
    benchmark::DoNotOptimize(shown);
    state.counters["per_key"] = benchmark::Counter(
        double(state.iterations()) * double(keys.size() + 1),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_LoadData(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup::CompiledIndex::readFile(dataFile, nullptr));
}

} // namespace

BENCHMARK(BM_TypeNamPick)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TypeNguoiTelex)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TypeNothingFound)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TypeLongWord)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TypePhrase)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
