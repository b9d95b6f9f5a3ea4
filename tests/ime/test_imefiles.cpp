// The input method's files, whatever is found in their place: each case is
// read without a crash, a hang or a large allocation, and says why it was
// refused in one line; a file in use may be replaced or cut short without
// harm, since what was read is held in memory of the process's own. The
// program's file: its entries used only with the data they were written for,
// read again after each change, one read at a time. A hang fails by the
// test's time limit.
#include "ime/pickmemory.h"
#include "ime/programsharereader.h"
#include "lookup/compiledindex.h"
#include "tests/ime/imedatafile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Entries = ime::ProgramShareReader::Result::Entries;

QByteArray validData() {
    ImeDataFile file;
    file.add(QStringLiteral("nam"), {QStringLiteral("南"), QStringLiteral("男")});
    file.add(QStringLiteral("người"), {QStringLiteral("𠊛")});
    return file.contents();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts in place what a row names; false when the machine cannot make it.
bool makeCase(const QString& kind, const QString& path, const QByteArray& valid) {
    if (kind == "truncated")
        return writeFile(path, valid.left(valid.size() / 2));
    if (kind == "empty")
        return writeFile(path, {});
    if (kind == "foreign")
        return writeFile(path,
                         QByteArray("#!/bin/sh\necho this is no data of ours\n").repeated(20));
    if (kind == "huge") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
               file.resize(qint64(lookup::CompiledIndex::maxFileSize) + 1);
    }
    if (kind == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == "device")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == "folder")
        return QDir().mkpath(path);
    if (kind == "unreadable")
        return writeFile(path, valid) && QFile::setPermissions(path, {});
    return false;
}

} // namespace

class ImeFilesTest : public QObject {
    Q_OBJECT

private slots:
    void damagedDataIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("truncated") << "truncated"
                                   << "";
        QTest::newRow("empty") << "empty"
                               << "signature";
        QTest::newRow("foreign") << "foreign"
                                 << "";
        QTest::newRow("huge") << "huge"
                              << "larger than";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
        QTest::newRow("a link to /dev/zero") << "device"
                                             << "not a regular file";
        QTest::newRow("a folder") << "folder"
                                  << "not a regular file";
        QTest::newRow("unreadable") << "unreadable"
                                    << "Permission denied";
    }
    void damagedDataIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        if (kind == "unreadable" && ::geteuid() == 0)
            QSKIP("root reads a file of mode 000");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pelinart-ime.dat"));
        QVERIFY(makeCase(kind, path, validData()));
        std::string error;
        QVERIFY(!lookup::CompiledIndex::readFile(path.toStdString(), &error));
        QVERIFY(!error.empty());
        QVERIFY2(error.find('\n') == std::string::npos, error.c_str()); // one line in the log
        QVERIFY2(said.isEmpty() || QString::fromStdString(error).contains(said), error.c_str());
    }

    // Read once into memory: the file replaced in place or cut short while in
    // use (an install, a copy over it) changes nothing for the loaded data.
    void dataInUseSurvivesItsFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pelinart-ime.dat"));
        QVERIFY(writeFile(path, validData()));
        std::string error;
        const auto data = lookup::CompiledIndex::readFile(path.toStdString(), &error);
        QVERIFY2(data, error.c_str());
        QVERIFY(::truncate(QFile::encodeName(path).constData(), 0) == 0);
        const auto lists = data->reading("nam");
        QVERIFY(lists);
        QCOMPARE(lists->ranked.size(), std::size_t(2));
        QCOMPARE(data->entry(lists->ranked[1]).han, std::string_view("男"));
        QVERIFY(writeFile(path, QByteArray(4096, 'x')));
        QCOMPARE(data->entry(lists->ranked[0]).han, std::string_view("南"));
    }

    // The input method's picks: the shared file when it is there, else the
    // private one; a missing file is no pick yet; a file that cannot be read
    // as it is fails, without falling back to the other (the engine then
    // never writes over it).
    void picksThatCannotBeReadAreSaidSo_data() {
        QTest::addColumn<QString>("shared");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("picked"); // the character picked for nam, if any
        QTest::newRow("none") << "missing"
                              << "missing" << true << ""
                              << "";
        QTest::newRow("shared") << "valid"
                                << "missing" << true << "ime-share.txt"
                                << "男";
        QTest::newRow("shared over kept") << "valid"
                                          << "earlier" << true << "ime-share.txt"
                                          << "男";
        QTest::newRow("an earlier version's") << "missing"
                                              << "earlier" << true << "ime-choices.txt"
                                              << "南";
        QTest::newRow("shared a FIFO") << "fifo"
                                       << "earlier" << false << ""
                                       << "";
        QTest::newRow("shared a link to /dev/zero") << "device"
                                                    << "missing" << false << ""
                                                    << "";
        QTest::newRow("shared huge") << "huge"
                                     << "earlier" << false << ""
                                     << "";
        QTest::newRow("kept a folder") << "missing"
                                       << "folder" << false << ""
                                       << "";
        QTest::newRow("kept unreadable") << "missing"
                                         << "unreadable" << false << ""
                                         << "";
        QTest::newRow("kept a link to a good file") << "missing"
                                                    << "link" << false << ""
                                                    << "";
    }
    void picksThatCannotBeReadAreSaidSo() {
        QFETCH(QString, shared);
        QFETCH(QString, kept);
        QFETCH(bool, loads);
        QFETCH(QString, from);
        QFETCH(QString, picked);
        if ((shared == "unreadable" || kept == "unreadable") && ::geteuid() == 0)
            QSKIP("root reads a file of mode 000");
        QTemporaryDir dir;
        const lookup::SharedFolder folder(dir.path().toStdString());
        const QByteArray valid("pelinart-shared 1\ngeneration 4\npick\tnam\t男\t2\t100\n");
        const QByteArray earlier("nam\t南\n");
        auto put = [&](const QString& kind, const char* name, const QByteArray& good) {
            const QString path = QString::fromStdString(folder.file(name));
            if (kind == "missing")
                return true;
            if (kind == "valid" || kind == "earlier")
                return writeFile(path, good);
            if (kind == "huge") {
                QFile file(path);
                return file.open(QIODevice::WriteOnly) &&
                       file.resize(qint64(lookup::SharedLayer::maxFileSize) + 1);
            }
            if (kind == "link")
                return writeFile(path + ".real", good) && QFile::link(path + ".real", path);
            return makeCase(kind, path, good);
        };
        QVERIFY(put(shared, lookup::SharedFolder::imeSharedFile, valid));
        QVERIFY(put(kept, lookup::SharedFolder::imePrivateFile, earlier));
        ime::PickMemory::Loaded loaded;
        const lookup::UserMemory memory = ime::PickMemory::read(folder, &loaded);
        QCOMPARE(loaded.readable, loads);
        QCOMPARE(loaded.problem.empty(), loads);
        QVERIFY2(loaded.problem.find('\n') == std::string::npos, loaded.problem.c_str());
        QCOMPARE(QString::fromLatin1(loaded.from ? loaded.from : ""), from);
        const std::vector<lookup::SharedPick> picks = memory.own();
        QCOMPARE(picks.size(), std::size_t(picked.isEmpty() ? 0 : 1));
        if (!picked.isEmpty())
            QCOMPARE(QString::fromStdString(picks.front().han), picked);
        QCOMPARE(memory.generation(), std::uint64_t(picked == "男" ? 4 : 0));
    }

    // The program's file: its entries and deletions apply only to the data
    // they were written for; its picks are read whatever the data.
    void programEntriesFitTheirData_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("token"); // written in the program's file
        QTest::addColumn<int>("entries");   // Entries
        QTest::addColumn<bool>("found");    // zzqa finds its entry, 男 is gone
        QTest::addColumn<bool>("said");     // a line for the log
        QTest::newRow("same data") << "valid"
                                   << "build-1" << int(Entries::Applied) << true << false;
        QTest::newRow("other data") << "valid"
                                    << "build-2" << int(Entries::OtherData) << false << true;
        QTest::newRow("no token") << "valid"
                                  << "" << int(Entries::OtherData) << false << true;
        QTest::newRow("no file") << "missing"
                                 << "build-1" << int(Entries::None) << false << false;
        QTest::newRow("a FIFO") << "fifo"
                                << "build-1" << int(Entries::None) << false << true;
    }
    void programEntriesFitTheirData() {
        QFETCH(QString, kind);
        QFETCH(QString, token);
        QFETCH(int, entries);
        QFETCH(bool, found);
        QFETCH(bool, said);
        QTemporaryDir dir;
        const lookup::SharedFolder folder(dir.path().toStdString());
        lookup::SharedLayer layer;
        layer.generation = 2;
        layer.indexToken = token.toStdString();
        layer.entries = {{"zzqa", "𠀋"}};
        layer.deleted = {{"nam", "男"}};
        layer.picks = {{"nam", "南", 3, 100}};
        const QString path = QString::fromStdString(folder.file(lookup::SharedFolder::programFile));
        if (kind == "valid")
            QVERIFY(writeFile(path, QByteArray::fromStdString(layer.serialize())));
        else if (kind != "missing")
            QVERIFY(makeCase(kind, path, {}));
        const auto base = baseIndex();
        ime::ProgramShareReader reader(folder, base, {});
        const std::shared_ptr<const ime::ProgramShareReader::Result> share = reader.read();
        QCOMPARE(int(share->entries), entries);
        QCOMPARE(share->present, kind == "valid");
        QCOMPARE(!share->problem.empty(), said);
        QVERIFY2(share->problem.find('\n') == std::string::npos, share->problem.c_str());
        QVERIFY(share->index);
        QCOMPARE(share->index == base, !found);
        QCOMPARE(bool(share->index->reading("zzqa")), found);
        QCOMPARE(share->index->reading("nam")->ranked.size(), std::size_t(found ? 1 : 2));
        if (kind == "valid") {
            QCOMPARE(share->layer.generation, std::uint64_t(2));
            QCOMPARE(share->layer.picks, layer.picks);
        }
    }

    // The program rewrites its file at each pick: the index with its entries
    // is made again only when they changed.
    void programEntriesAreAppliedOnlyWhenChanged() {
        QTemporaryDir dir;
        const lookup::SharedFolder folder(dir.path().toStdString());
        lookup::SharedLayer layer;
        layer.indexToken = "build-1";
        layer.entries = {{"zzqa", "𠀋"}};
        std::string error;
        QVERIFY(folder.write(lookup::SharedFolder::programFile, layer.serialize(), &error));
        ime::ProgramShareReader reader(folder, baseIndex(), {});
        const auto first = reader.read();
        layer.picks = {{"zzqa", "𠀋", 1, 100}};
        QVERIFY(folder.write(lookup::SharedFolder::programFile, layer.serialize(), &error));
        const auto picked = reader.read();
        QCOMPARE(picked->layer.picks.size(), std::size_t(1));
        QCOMPARE(picked->index, first->index);
        layer.entries.push_back({"zzqb", "𠀌"});
        QVERIFY(folder.write(lookup::SharedFolder::programFile, layer.serialize(), &error));
        const auto added = reader.read();
        QVERIFY(added->index != first->index);
        QVERIFY(added->index->reading("zzqb"));
    }

    // Asked again while reading: one more read, which sees the change; asked
    // many times meanwhile, still one.
    void requestsDuringAReadMakeOneMore() {
        QTemporaryDir dir;
        const lookup::SharedFolder folder(dir.path().toStdString());
        auto write = [&](std::uint64_t generation) {
            lookup::SharedLayer layer;
            layer.generation = generation;
            std::string error;
            return folder.write(lookup::SharedFolder::programFile, layer.serialize(), &error);
        };
        QVERIFY(write(1));
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::uint64_t> seen;
        bool hold = true; // the first result waits here, as a slow read would
        auto waitUntil = [&](const std::function<bool()>& condition) {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(30), condition);
        };
        ime::ProgramShareReader reader(
            folder, baseIndex(), [&](std::shared_ptr<const ime::ProgramShareReader::Result> share) {
                std::unique_lock lock(mutex);
                seen.push_back(share->layer.generation);
                changed.notify_all();
                changed.wait(lock, [&] { return !hold; });
            });
        reader.request();
        QVERIFY(waitUntil([&] { return seen.size() == 1; }));
        QVERIFY(write(2));
        for (int i = 0; i < 5; ++i)
            reader.request();
        {
            std::lock_guard lock(mutex);
            hold = false;
        }
        changed.notify_all();
        QVERIFY(waitUntil([&] { return seen.size() == 2; }));
        // One more request after it: the next result is its read, not a
        // leftover of the five.
        QVERIFY(write(3));
        reader.request();
        QVERIFY(waitUntil([&] { return !seen.empty() && seen.back() == 3; }));
        std::lock_guard lock(mutex);
        QCOMPARE(seen, (std::vector<std::uint64_t>{1, 2, 3}));
    }

    void hugePicksAreRefusedUnread() {
        QTemporaryDir dir;
        const lookup::SharedFolder folder(dir.path().toStdString());
        QFile file(QString::fromStdString(folder.file(lookup::SharedFolder::imeSharedFile)));
        QVERIFY(file.open(QIODevice::WriteOnly) &&
                file.resize(qint64(lookup::SharedLayer::maxFileSize) + 1));
        file.close();
        ime::PickMemory::Loaded loaded;
        ime::PickMemory::read(folder, &loaded);
        QVERIFY(!loaded.readable);
        QVERIFY2(QString::fromStdString(loaded.problem).contains("larger than"),
                 loaded.problem.c_str());
    }

private:
    // Bundled data of build "build-1": nam has 南 and 男.
    static std::shared_ptr<const lookup::CompiledIndex> baseIndex() {
        ImeDataFile file;
        file.add(QStringLiteral("nam"), {QStringLiteral("南"), QStringLiteral("男")});
        file.setToken("build-1");
        return lookup::CompiledIndex::fromBytes(file.contents().toStdString(), nullptr);
    }
};

QTEST_GUILESS_MAIN(ImeFilesTest)
#include "test_imefiles.moc"
