// Speed of the Viet-to-Han window, offscreen, on the bundled dictionary:
// typing a syllable key by key (each keystroke's look-up, slots and repaint),
// and F1 putting the character into a real Writer document. Reports the
// median of single iterations as "median_ms" next to Google Benchmark's mean.
#include "app/windowset.h"
#include "bench/benchdictionary.h"
#include "bridge/officebridge.h"
#include "bridge/recordingbridge.h"
#include "secrets/builtinpassword.h"
#include "shell/fontsetup.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/support/officefixture.h"
#include "windows/viethanwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void reportSpread(benchmark::State& state, std::vector<double> milliseconds) {
    if (milliseconds.empty())
        return;
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p90_ms"] = milliseconds[milliseconds.size() * 9 / 10];
    state.counters["max_ms"] = milliseconds.back();
}

// The program's windows over the bundled dictionary and a given bridge.
struct Program {
    explicit Program(std::unique_ptr<WordBridge> bridge)
        : db(benchDictionaryPath(), secrets::BuiltinPassword::value()),
          session(db, std::move(bridge)) {
        session.showMessage = [](const QString&, const QString&) {};
        session.exitProgram = [](int) {};
        session.options().setCjkvFont1(QStringLiteral("HanaMinA"));
        registerWindows(session);
    }
    // The Viet-to-Han window, active, with its reading box; null without a dictionary.
    QLineEdit* readingBox() {
        auto* w = session.windows().instanceAs<VietHanWindow>(WindowKind::VietHan);
        session.windows().show(WindowKind::VietHan, WindowRegistry::Mode::Modeless);
        if (!QTest::qWaitForWindowActive(w) || !db.openDictionary().ok)
            return nullptr;
        window = w;
        return w->findChild<QLineEdit*>(QStringLiteral("TextBox1"));
    }

    store::DictionaryDb db;
    Session session;
    VietHanWindow* window = nullptr;
};

// Five-letter syllables, typed as a Vietnamese input method commits them:
// one key event per letter, tone and marks included.
const QString syllables[] = {QStringLiteral("người"), QStringLiteral("thành"),
                             QStringLiteral("hoàng"), QStringLiteral("trung"),
                             QStringLiteral("nhiều")};

void typingASyllable(benchmark::State& state) {
    Program program(std::make_unique<RecordingBridge>());
    QLineEdit* box = program.readingBox();
    if (!box) {
        state.SkipWithError("no window or no dictionary");
        return;
    }
    std::vector<double> milliseconds;
    int key = 0;
    for (auto _ : state) {
        const QString& syllable = syllables[(key / 5) % 5];
        if (key % 5 == 0) {
            state.PauseTiming();
            box->clear();
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, syllable.mid(key % 5, 1),
                            Qt::NoModifier);
        program.window->repaint();
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        milliseconds.push_back(took.count());
        ++key;
    }
    state.counters["rows"] = program.window->candidates().rowCount();
    reportSpread(state, std::move(milliseconds));
}
BENCHMARK(typingASyllable)->Unit(benchmark::kMicrosecond);

// A fresh start of the window: shown, the dictionary opened, its look-up
// index read after the first picture, and the first key's candidates on the
// slots.
void windowToFirstCandidates(benchmark::State& state) {
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = Clock::now();
        Program program(std::make_unique<RecordingBridge>());
        QLineEdit* box = program.readingBox();
        if (!box) {
            state.SkipWithError("no window or no dictionary");
            return;
        }
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("a"),
                            Qt::NoModifier);
        if (!QTest::qWaitFor([&] { return !program.window->candidates().caption(0).isEmpty(); }))
            state.SkipWithError("no candidates");
        program.window->repaint();
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        milliseconds.push_back(took.count());
        state.counters["from_file"] = program.session.ranking().indexFile().isEmpty() ? 0 : 1;
    }
    reportSpread(state, std::move(milliseconds));
}
BENCHMARK(windowToFirstCandidates)->Unit(benchmark::kMillisecond)->Iterations(15);

void functionKeyToWriter(benchmark::State& state) {
    OfficeFixture office;
    if (!office.start() || !office.openDocument(QStringLiteral("ABCDE"), 3)) {
        state.SkipWithError("no office");
        return;
    }
    auto bridge = std::make_unique<OfficeBridge>(office.connection());
    bridge->hasWriterDocument(); // connected before the clock runs
    Program program(std::move(bridge));
    QSignalSpy arrived(&program.session.sender(), &DocumentSender::sent);
    QLineEdit* box = program.readingBox();
    if (!box) {
        state.SkipWithError("no window or no dictionary");
        return;
    }
    QTest::keyClicks(box, QStringLiteral("nam"));
    const QString sent = program.window->candidates().caption(0);
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = Clock::now();
        // From the key to the word processor's answer.
        QTest::keyClick(box, Qt::Key_F1);
        if (!arrived.wait(5000))
            break;
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        milliseconds.push_back(took.count());
    }
    const QString text = office.documentText();
    if (sent.isEmpty() || !text.startsWith(QStringLiteral("ABC") + sent + sent))
        state.SkipWithError("the character did not reach the document");
    reportSpread(state, std::move(milliseconds));
    office.stop();
}
BENCHMARK(functionKeyToWriter)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
