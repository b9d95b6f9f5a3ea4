// Speed of the word processor bridge. Against a real Writer (headless, and
// visible on a private X server): the one call that sends a character in its
// font (insert), with the caret after it or the text selected, the same call
// through the BridgeQueue (from the caller's request to the result back on
// its thread), Copy, and closing a live connection (what the queue does on
// the GUI thread at a deadline). With no office running: each call, which
// must fail fast. Reports the median of single iterations as "median_ms"
// next to Google Benchmark's mean.
#include "bridge/bridgequeue.h"
#include "bridge/officebridge.h"
#include "tests/support/officefixture.h"

#include <QCoreApplication>
#include <QEventLoop>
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

// The connection the fixture set the document up with is shared within the
// process; let it go so that the bridge under test owns its own.
OfficeFixture* officeWithDocument(Screen screen) {
    OfficeFixture* fixture = office(screen);
    if (!fixture || !fixture->openDocument(QStringLiteral("ABCDE"), 3))
        return nullptr;
    fixture->releaseConnection();
    return fixture;
}

void insert(benchmark::State& state, Screen screen, InsertMode mode) {
    OfficeFixture* fixture = officeWithDocument(screen);
    if (!fixture) {
        state.SkipWithError("no office");
        return;
    }
    OfficeBridge bridge(fixture->connection());
    bridge.hasWriterDocument(); // connected before the clock runs
    timeSteps(state,
              [&](int i) { return bridge.insert(characters[i % 4], fonts[i % 2], mode).ok(); });
}

// From the request on this thread to its result back here.
void queuedInsert(benchmark::State& state, Screen screen) {
    OfficeFixture* fixture = officeWithDocument(screen);
    if (!fixture) {
        state.SkipWithError("no office");
        return;
    }
    auto owned = std::make_unique<OfficeBridge>(fixture->connection());
    owned->hasWriterDocument();
    BridgeQueue queue(std::move(owned));
    timeSteps(state, [&](int i) {
        QEventLoop loop;
        bool ok = false;
        queue.insert(characters[i % 4], fonts[i % 2], InsertMode::CaretAfter, &loop,
                     [&](const SendResult& result) {
                         ok = result.ok();
                         loop.quit();
                     });
        loop.exec();
        return ok;
    });
}

// Closing a live connection, as the queue does on its own thread at a
// deadline; connecting again happens outside the clock.
void dropConnection(benchmark::State& state, Screen screen) {
    OfficeFixture* fixture = officeWithDocument(screen);
    if (!fixture) {
        state.SkipWithError("no office");
        return;
    }
    OfficeBridge bridge(fixture->connection());
    std::vector<double> milliseconds;
    for (auto _ : state) {
        state.PauseTiming();
        const bool connected = bridge.hasWriterDocument();
        state.ResumeTiming();
        if (!connected) {
            state.SkipWithError("could not connect again");
            break;
        }
        const auto start = Clock::now();
        bridge.dropConnection();
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        milliseconds.push_back(took.count());
    }
    reportSpread(state, std::move(milliseconds));
}

void copySelection(benchmark::State& state, Screen screen) {
    OfficeFixture* fixture = office(screen);
    if (!fixture || !fixture->openDocument(QStringLiteral("ABCDE"), 3) || !fixture->select(1, 3)) {
        state.SkipWithError("no office");
        return;
    }
    fixture->releaseConnection();
    OfficeBridge bridge(fixture->connection());
    bridge.hasWriterDocument();
    timeSteps(state, [&](int) { return bridge.copySelection().ok(); });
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
        const std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("insert" + suffix).c_str(), insert, screen,
                                     InsertMode::CaretAfter)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(300);
        benchmark::RegisterBenchmark(("insertSelected" + suffix).c_str(), insert, screen,
                                     InsertMode::Selected)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(300);
        benchmark::RegisterBenchmark(("queuedInsert" + suffix).c_str(), queuedInsert, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(300);
        benchmark::RegisterBenchmark(("copySelection" + suffix).c_str(), copySelection, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(100);
        benchmark::RegisterBenchmark(("dropConnection" + suffix).c_str(), dropConnection, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(50);
    }
    const std::pair<const char*, std::function<bool(OfficeBridge&)>> calls[] = {
        {"insert",
         [](OfficeBridge& b) {
             return b.insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB")).ok();
         }},
        {"copySelection", [](OfficeBridge& b) { return b.copySelection().ok(); }},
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
