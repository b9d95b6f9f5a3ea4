// A keystroke in a look-up window's input box to nine filled slots: the query,
// the lists, the captions and the repaint, offscreen, on the bundled dictionary.
#include "bench/benchdictionary.h"
#include "bridge/recordingbridge.h"
#include "secrets/builtinpassword.h"
#include "shell/fontsetup.h"
#include "shell/session.h"
#include "store/dictionarydb.h"
#include "windows/strokeswindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

void keystrokeToSlots(benchmark::State& state) {
    store::DictionaryDb db(benchDictionaryPath(), secrets::BuiltinPassword::value());
    RecordingBridge& bridge = *new RecordingBridge; // the session's queue owns it
    Session session(db, std::unique_ptr<WordBridge>(&bridge));
    session.showMessage = [](const QString&, const QString&) {};
    session.exitProgram = [](int) {};
    StrokesWindow window(session);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !db.openDictionary().ok) {
        state.SkipWithError("no window or no dictionary");
        return;
    }
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("TextBox1"));
    // Counts with many rows (hundreds of characters each): the whole list is read.
    const QString counts[] = {QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("5"),
                              QStringLiteral("15")};
    int i = 0;
    for (auto _ : state) {
        box->setText(counts[i++ % 4]);
        window.repaint();
    }
    state.counters["rows"] = window.candidates().rowCount();
}
BENCHMARK(keystrokeToSlots)->Unit(benchmark::kMicrosecond);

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
