// How long importing a list of 200,000 lines takes: read line by line, then
// added in one transaction while leaving out what is there already. Half the
// lines share one character (the case that used to grow with the square of
// the lines), the other half are spread over many.
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarywriter.h"
#include "tools/wordlist.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int lineCount = 200000;

QByteArray makeList() {
    QByteArray list = tools::headerLine();
    for (int i = 0; i < lineCount; ++i) {
        const store::DictEntry entry =
            i % 2 == 0
                ? store::DictEntry{QStringLiteral("nam"), QStringLiteral("南"),
                                   QStringLiteral("meaning %1").arg(i)}
                : store::DictEntry{QStringLiteral("reading %1").arg(i % 5000),
                                   QString::fromUcs4(U"\U00004E00") + QString::number(i % 300),
                                   QStringLiteral("meaning %1").arg(i)};
        list += tools::formatEntry(entry);
    }
    return list;
}

void importList(benchmark::State& state) {
    const QByteArray list = makeList();
    const QByteArray key = secrets::BuiltinPassword::value();
    qint64 steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zor.dat"));
        {
            store::DictionaryWriter writer(path, key);
            writer.addEntry({QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")});
            if (!writer.finish()) {
                state.SkipWithError("cannot make the dictionary");
                return;
            }
        }
        store::DictionaryDb db(path, key);
        if (!db.openDictionary().ok) {
            state.SkipWithError("cannot open the dictionary");
            return;
        }
        state.ResumeTiming();

        QBuffer buffer;
        buffer.setData(list);
        buffer.open(QIODevice::ReadOnly);
        const tools::ParsedWordList parsed = tools::readWordList(buffer);
        const store::StatementResult result = db.insertEntries(parsed.entries, &steps);
        if (!parsed.problems.empty() || !result.ok || result.changedRows != lineCount)
            state.SkipWithError("the import failed");
    }
    state.counters["lines"] = lineCount;
    state.counters["steps per line"] = static_cast<double>(steps) / lineCount;
}
BENCHMARK(importList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
