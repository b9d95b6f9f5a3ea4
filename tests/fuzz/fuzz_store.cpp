// libFuzzer target: arbitrary bytes as values for every query and statement
// of the dictionary, on a scratch dictionary. An inserted entry must read back
// unchanged and be deleted again. Each input runs in a transaction that is
// rolled back, on a file that is never synced and keeps its journal in
// memory, so that no input waits for the disk and each starts from the same
// dictionary. Built with -DPELINART_BUILD_FUZZ=ON (clang);
// run on demand: build-fuzz/bin/fuzz_store -max_total_time=300
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarywriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// The connection the dictionary opens, caught as SQLite opens it: the
// dictionary keeps its handle to itself, and the transaction around each
// input has to run on that same connection.
sqlite3* openedConnection = nullptr;

int catchConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    openedConnection = db;
    return SQLITE_OK;
}

void run(const char* sql) {
    if (sqlite3_exec(openedConnection, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

store::DictionaryDb& scratchDictionary() {
    static QTemporaryDir dir;
    static store::DictionaryDb* db = [] {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("zor.dat"));
        store::DictionaryWriter writer(path, secrets::BuiltinPassword::value());
        writer.addEntry({QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")});
        writer.addStrokeRow(QStringLiteral("9"),
                            {QStringLiteral("南"), QStringLiteral("nam"), QStringLiteral("十")});
        writer.addRadical(QStringLiteral("2"), {QStringLiteral("十"), QStringLiteral("thập")});
        writer.addRadicalCharacter(QStringLiteral("十"), QStringLiteral("7"),
                                   {QStringLiteral("南"), QStringLiteral("nam")});
        if (!writer.finish())
            std::abort();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&catchConnection));
        auto* opened = new store::DictionaryDb(path, secrets::BuiltinPassword::value());
        const bool ok = opened->openDictionary().ok;
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&catchConnection));
        if (!ok || !openedConnection)
            std::abort();
        run("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;");
        return opened;
    }();
    return *db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store::DictionaryDb& db = scratchDictionary();
    // Three values separated by 0xFF bytes (never part of UTF-8).
    QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\xff');
    while (parts.size() < 3)
        parts.append(QByteArray());
    const QString a = QString::fromUtf8(parts[0]);
    const QString b = QString::fromUtf8(parts[1]);
    const QString c = QString::fromUtf8(parts[2]);

    run("BEGIN");
    auto ignore = [](const auto&) {};
    db.queryByTotalStrokes(a, ignore);
    db.queryRadicalsByStrokes(a, ignore);
    db.queryByRadicalAndExtraStrokes(a, b, ignore);
    db.queryReadingsOfHan(a, ignore);
    db.queryHanOfReading(a, ignore);
    db.queryEditorHanOfReading(a, ignore);

    if (!db.insertEntry({a, b, c}).ok)
        std::abort();
    // Read back through the exact look-up when the query would not trim the value.
    if (!a.trimmed().isEmpty() && a.trimmed() == a) {
        bool found = false;
        db.queryHanOfReading(a, [&](const store::DictEntry& e) {
            found = found || (e.viet == a && e.han == b && e.nghia == c);
        });
        if (!found)
            std::abort();
    }
    const store::StatementResult removed = db.deleteEntry(a, b);
    if (!removed.ok || removed.changedRows < 1)
        std::abort();
    run("ROLLBACK");
    return 0;
}
