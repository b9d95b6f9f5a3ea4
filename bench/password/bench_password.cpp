// What the dictionary's own password costs: opening at start through the
// password chain (the keyring asked first), a keyring that is not there, and
// re-encrypting a whole dictionary with a new password.
#include "bench/benchdictionary.h"
#include "secrets/builtinpassword.h"
#include "secrets/passwordchain.h"
#include "secrets/systemkeyring.h"
#include "shell/dictionaryunlock.h"
#include "store/dictionarydb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class NoPrompt final : public PasswordPrompt {
public:
    PasswordAnswer ask(const QString&, bool) override { return {}; }
};

// A copy of the dictionary, so that the benchmarks may change it.
struct Copy {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("zor.dat"));
    bool ok = QFile::copy(benchDictionaryPath(), path);
};

// The start of the program: the chain's passwords, then the open that the
// first look-up window would otherwise make.
void openThroughTheChain(benchmark::State& state) {
    Copy copy;
    auto keyring = std::make_shared<secrets::SystemKeyring>();
    NoPrompt prompt;
    for (auto _ : state) {
        const auto passwords =
            secrets::PasswordChain::forDictionary(copy.path, keyring).candidates();
        DictionaryUnlock::Outcome outcome =
            DictionaryUnlock(copy.path, passwords, *keyring, prompt).open();
        if (outcome.kind != DictionaryUnlock::Outcome::Kind::Opened) {
            state.SkipWithError("cannot open the dictionary");
            return;
        }
    }
}
BENCHMARK(openThroughTheChain)->Unit(benchmark::kMillisecond);

// Asking the keyring alone (no Secret Service here: "unavailable").
void keyringRead(benchmark::State& state) {
    secrets::SystemKeyring keyring;
    for (auto _ : state)
        benchmark::DoNotOptimize(keyring.read(QStringLiteral("dictionary:/nowhere")));
}
BENCHMARK(keyringRead)->Unit(benchmark::kMillisecond);

// A new password for the whole file, and back.
void changePassword(benchmark::State& state) {
    Copy copy;
    store::DictionaryDb db(copy.path, secrets::BuiltinPassword::value());
    if (!copy.ok || !db.openDictionary().ok) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    bool mine = false;
    for (auto _ : state) {
        mine = !mine;
        if (!db.changePassword(mine ? QByteArray("another password")
                                    : secrets::BuiltinPassword::value())
                 .ok) {
            state.SkipWithError("the password was not changed");
            return;
        }
    }
}
BENCHMARK(changePassword)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
