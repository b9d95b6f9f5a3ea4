// Speed of the word processor bridge. Against a real Writer (headless, and
// visible on a private X server): the three calls that send one character
// (setFont, insertText, moveRight) and Copy. With no office running: each
// call, which must fail fast. Reports the median of single iterations as
// "median_ms" next to Google Benchmark's mean.
#include "bridge/officebridge.h"
#include "tests/support/officefixture.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Screen = OfficeFixture::Screen;

// One office per screen kind, started when first needed and stopped in main.
std::map<Screen, std::unique_ptr<OfficeFixture>>& offices() {
    static std::map<Screen, std::unique_ptr<OfficeFixture>> all;
    return all;
}

OfficeFixture* office(Screen screen) {
    auto& slot = offices()[screen];
    if (!slot) {
        slot = std::make_unique<OfficeFixture>(screen);
        if (!slot->start())
            return nullptr;
    }
    return slot.get();
}

void reportSpread(benchmark::State& state, std::vector<double> milliseconds) {
    if (milliseconds.empty())
        return;
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p90_ms"] = milliseconds[milliseconds.size() * 9 / 10];
    state.counters["max_ms"] = milliseconds.back();
}

// Times step() per iteration; stops with an error when it returns false.
void timeSteps(benchmark::State& state, const std::function<bool(int)>& step,
               bool expected = true) {
    std::vector<double> milliseconds;
    int i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool result = step(i++);
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        if (result != expected) {
            state.SkipWithError("the bridge call did not give the expected result");
            break;
        }
        milliseconds.push_back(took.count());
    }
    reportSpread(state, std::move(milliseconds));
}

const QString characters[] = {QStringLiteral("南"), QStringLiteral("𠊛"), QStringLiteral("𡨸"),
                              QStringLiteral("喃")};
const QString fonts[] = {QStringLiteral("HanaMinA"), QStringLiteral("HanaMinB")};

void sendCharacter(benchmark::State& state, Screen screen) {
    OfficeFixture* fixture = office(screen);
    if (!fixture || !fixture->openDocument(QStringLiteral("ABCDE"), 3)) {
        state.SkipWithError("no office");
        return;
    }
    OfficeBridge bridge(fixture->connection());
    bridge.hasWriterDocument(); // connected before the clock runs
    timeSteps(state, [&](int i) {
        return bridge.setFont(fonts[i % 2]) && bridge.insertText(characters[i % 4]) &&
               bridge.moveRight();
    });
}

void copySelection(benchmark::State& state, Screen screen) {
    OfficeFixture* fixture = office(screen);
    if (!fixture || !fixture->openDocument(QStringLiteral("ABCDE"), 3) || !fixture->select(1, 3)) {
        state.SkipWithError("no office");
        return;
    }
    OfficeBridge bridge(fixture->connection());
    bridge.hasWriterDocument();
    timeSteps(state, [&](int) { return bridge.copySelection(); });
}

void withoutOffice(benchmark::State& state, const std::function<bool(OfficeBridge&)>& call) {
    OfficeBridge bridge(QStringLiteral("pipe,name=pelinart-bench-nobody-%1").arg(getpid()));
    call(bridge); // starts the UNO runtime outside the timing, once per process
    timeSteps(
        state, [&](int) { return call(bridge); }, false);
}

void registerAll() {
    for (const auto& [name, screen] :
         {std::pair{"headless", Screen::Headless}, std::pair{"visible", Screen::VirtualDisplay}}) {
        benchmark::RegisterBenchmark((std::string("sendCharacter/") + name).c_str(), sendCharacter,
                                     screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(300);
        benchmark::RegisterBenchmark((std::string("copySelection/") + name).c_str(), copySelection,
                                     screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(100);
    }
    const std::pair<const char*, std::function<bool(OfficeBridge&)>> calls[] = {
        {"setFont", [](OfficeBridge& b) { return b.setFont(QStringLiteral("HanaMinB")); }},
        {"insertText", [](OfficeBridge& b) { return b.insertText(QStringLiteral("𠊛")); }},
        {"moveRight", [](OfficeBridge& b) { return b.moveRight(); }},
        {"copySelection", [](OfficeBridge& b) { return b.copySelection(); }},
    };
    for (const auto& [name, call] : calls) {
        benchmark::RegisterBenchmark((std::string("withoutOffice/") + name).c_str(), withoutOffice,
                                     call)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1000);
    }
}

} // namespace

int main(int argc, char** argv) {
    // QProcess, which the office fixture uses, wants an application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    offices().clear(); // stops the offices
    return 0;
}
