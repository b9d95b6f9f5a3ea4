// A writer that dies in the middle of its change, as a writer killed by the
// user or by a power cut does: it starts an import of many entries, or a
// change of password, and kills itself (SIGKILL) at the first write to the
// dictionary file itself. By then SQLite has written and synced the journal
// of the old pages, so the file is left half changed with a hot journal
// beside it, every time.
//
//   interruptedwriter import DICTIONARY PASSWORD
//   interruptedwriter password DICTIONARY PASSWORD NEW_PASSWORD
#include "store/dictionarydb.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs dyingVfs{};
const sqlite3_io_methods* systemMethods = nullptr;
sqlite3_io_methods dyingMethods{};

int dieAtWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    (void)file;
    (void)data;
    (void)amount;
    (void)offset;
    std::raise(SIGKILL);
    return SQLITE_IOERR_WRITE;
}

// Opens files as the system's VFS does; the dictionary file itself gets
// methods whose write kills the process.
int openDying(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = systemVfs->xOpen(systemVfs, name, file, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && file->pMethods) {
        if (!systemMethods) {
            systemMethods = file->pMethods;
            dyingMethods = *systemMethods;
            dyingMethods.xWrite = dieAtWrite;
        }
        if (file->pMethods == systemMethods)
            file->pMethods = &dyingMethods;
    }
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool import = args.size() == 4 && args[1] == QLatin1String("import");
    const bool password = args.size() == 5 && args[1] == QLatin1String("password");
    if (!import && !password) {
        std::fprintf(stderr, "usage: interruptedwriter import|password DICTIONARY PASSWORD "
                             "[NEW_PASSWORD]\n");
        return 2;
    }
    systemVfs = sqlite3_vfs_find(nullptr);
    dyingVfs = *systemVfs;
    dyingVfs.zName = "dying";
    dyingVfs.xOpen = openDying;
    sqlite3_vfs_register(&dyingVfs, 1);

    store::DictionaryDb db(args[2], args[3].toUtf8(), store::Sharing::Writer);
    if (!db.openDictionary().ok) {
        std::fprintf(stderr, "interruptedwriter: the dictionary did not open\n");
        return 4;
    }
    if (import) {
        std::vector<store::DictEntry> entries;
        for (int i = 0; i < 5000; ++i)
            entries.push_back({QStringLiteral("killed%1").arg(i), QStringLiteral("殺"),
                               QStringLiteral("written by a killed import")});
        db.insertEntries(entries);
    } else {
        db.changePassword(args[4].toUtf8());
    }
    // Reached only when nothing was written to the file.
    std::fprintf(stderr, "interruptedwriter: the change ended without writing the file\n");
    return 1;
}
