// What the program and the input method leave each other: the snapshot's
// text and its damaged forms, how both sides' picks add up, the user's
// entries put into an index for typing, and the folder's files, which are
// only ever this user's regular files, replaced whole.
#include "lookup/lookupengine.h"
#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using lookup::CompiledIndex;
using lookup::SharedFolder;
using lookup::SharedLayer;
using lookup::SharedPick;

namespace {

QStringList hanOf(const lookup::LookupEngine::Answer& found) {
    QStringList out;
    for (std::size_t i = 0; i < found.size(); ++i)
        out << lookup::qText(found.at(i).han);
    return out;
}

int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

} // namespace

class SharedLayerTest : public QObject {
    Q_OBJECT

private slots:
    void textRoundTrip();
    void damagedLinesAreSkipped_data();
    void damagedLinesAreSkipped();
    void bothSidesPicksAddUp();
    void pairsPickedLongestAgoGoFirst();
    void userEntriesReachTheIndex();
    void folderFilesAreOnlyThisUsersRegularFiles();
};

void SharedLayerTest::textRoundTrip() {
    SharedLayer layer;
    layer.generation = 7;
    layer.indexToken = "5f0c-token";
    layer.entries = {{"zzqa", "𠀋"}, {"bây giờ", "𣊾𣇞"}};
    layer.deleted = {{"nam", "喃"}};
    layer.picks = {{"nam", "男", 3, 1765000000}, {"người", "𠊛", 1, 0}};
    const std::string text = layer.serialize();
    QCOMPARE(SharedLayer::parse(text), layer);
    // A field that would break the lines is left out, not written broken.
    layer.entries.push_back({"a\tb", "c"});
    layer.picks.push_back({"x", "y\nz", 1, 1});
    QCOMPARE(SharedLayer::parse(layer.serialize()).entries.size(), std::size_t(2));
    QCOMPARE(SharedLayer::parse(layer.serialize()).picks.size(), std::size_t(2));
    // No meaning ever goes into it: there is no field for one.
    QVERIFY(!QString::fromStdString(text).contains("south"));
}

void SharedLayerTest::damagedLinesAreSkipped_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("picks");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("firstCount");
    const QByteArray head = "pelinart-shared 1\ngeneration 2\n";
    QTest::newRow("an earlier version's choices")
        << QByteArray("nguoi\t𠊛\nnam\t男\nbroken line\n\tx\n") << 2 << 0 << 1;
    QTest::newRow("count too large saturates") << head + "pick\tnam\t男\t99999999999\t5\n"
                                               << 1 << 0 << SharedLayer::maxCount;
    QTest::newRow("negative or not a number")
        << head + "pick\tnam\t男\t-3\t5\npick\tnam\t南\tabc\t5\npick\tnam\t喃\t2\t-1\n"
        << 0 << 0 << 0;
    QTest::newRow("missing fields") << head + "pick\tnam\t男\t2\nentry\tzzqa\n" << 0 << 0 << 0;
    QTest::newRow("empty fields") << head + "entry\t\t𠀋\nentry\tzzqa\t𠀋\n" << 0 << 1 << 0;
    QTest::newRow("cut short") << head + "pick\tnam\t男\t2\t5" << 1 << 0 << 2;
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\n\x01", 5) << 0 << 0 << 0;
    // Only clean text reaches the input method's candidates and is typed.
    QTest::newRow("invalid UTF-8")
        << head +
               "entry\tzzqa\t\xf0\x9f\nentry\tzz\xc3\t\xe4\xb8\xad\npick\tnam\t\xed\xa0\x80\t1\t5\n"
        << 0 << 0 << 0;
    QTest::newRow("control characters") << head + "entry\tzzqa\t\x1b]0;x\x07\nentry\tzzqb\t\xc2\x9b"
                                                  "1m\npick\tnam\tx\x7f\t1\t5\n"
                                        << 0 << 0 << 0;
    QTest::newRow("NUL") << head +
                                QByteArray("entry\tzzqa\ta\0b\npick\tnam\t\xe7\x94\xb7\t2\t5\n", 32)
                         << 1 << 0 << 2;
    QTest::newRow("an earlier version's junk")
        << QByteArray("nam\t\x1b[2J\nnam\t\xff\n\xc0\xaf\tx\n") << 0 << 0 << 0;
}

void SharedLayerTest::damagedLinesAreSkipped() {
    QFETCH(QByteArray, text);
    QFETCH(int, picks);
    QFETCH(int, entries);
    QFETCH(int, firstCount);
    const SharedLayer layer = SharedLayer::parse(std::string_view(text.constData(), text.size()));
    QCOMPARE(int(layer.picks.size()), picks);
    QCOMPARE(int(layer.entries.size()), entries);
    if (picks > 0)
        QCOMPARE(layer.picks.front().count, firstCount);
}

void SharedLayerTest::bothSidesPicksAddUp() {
    const std::vector<SharedPick> program = {{"nam", "男", 3, 100}, {"nam", "南", 1, 50}};
    const std::vector<SharedPick> ime = {{"nam", "男", 2, 300},
                                         {"người", "𠊛", SharedLayer::maxCount, 10}};
    const std::vector<SharedPick> both = SharedLayer::combine(program, ime);
    QCOMPARE(both.size(), std::size_t(3));
    const auto find = [&](const char* reading, const char* han) {
        return *std::find_if(both.begin(), both.end(), [&](const SharedPick& p) {
            return p.reading == reading && p.han == han;
        });
    };
    QCOMPARE(find("nam", "男").count, 5);
    QCOMPARE(find("nam", "男").last, std::int64_t(300));
    QCOMPARE(find("nam", "南").count, 1);
    // Saturated, never wrapped.
    QCOMPARE(SharedLayer::combine(ime, ime).back().count, SharedLayer::maxCount);
}

// Pairs of syllables are kept up to a limit: beyond it the ones picked
// longest ago go, whatever their count; single syllables are never counted.
void SharedLayerTest::pairsPickedLongestAgoGoFirst() {
    const std::vector<SharedPick> picks = {{"nam nữ", "男女", 9, 100},
                                           {"nam", "南", 1, 10},
                                           {"phương nam", "方南", 1, 300},
                                           {"bao giờ", "包𣇞", 1, 200},
                                           {"người", "𠊛", 1, 5}};
    const auto names = [](const std::vector<SharedPick>& list) {
        std::vector<std::string> out;
        for (const SharedPick& p : list)
            out.push_back(p.reading);
        return out;
    };
    QCOMPARE(SharedLayer::pairsBeyond(picks, 3).size(), std::size_t(0));
    QCOMPARE(names(SharedLayer::pairsBeyond(picks, 2)), std::vector<std::string>{"nam nữ"});
    QCOMPARE(names(SharedLayer::pairsBeyond(picks, 0)),
             (std::vector<std::string>{"nam nữ", "bao giờ", "phương nam"}));
}

// The input method's index with the user's layer: an entry of a new reading
// is found as typed in any spelling, one of a known reading ranks after its
// bundled characters, a deleted one is gone; the base index is unchanged.
void SharedLayerTest::userEntriesReachTheIndex() {
    std::vector<lookup::IndexRow> rows = {{"nam", "南", "", "", 500, {}},
                                          {"nam", "男", "", "", 400, {}},
                                          {"nam", "喃", "", "", 300, {}},
                                          {"hoà", "和", "", "", 200, {}}};
    auto base = CompiledIndex::fromBytes(
        CompiledIndex::compile(rows, {"tok", 0}, CompiledIndex::Content::Typing), nullptr);
    QVERIFY(base);
    SharedLayer layer;
    layer.entries = {{"zzqa", "𠀋"}, {"nam", "𡚢"}, {"hoà", "龢"}};
    layer.deleted = {{"nam", "喃"}};
    auto applied = layer.applyTo(*base, CompiledIndex::Content::Typing);
    QVERIFY(applied);
    lookup::LookupEngine engine(std::move(applied));
    QCOMPARE(hanOf(engine.findHan("zzqa")), QStringList{"𠀋"});
    QCOMPARE(hanOf(engine.findHan("nam")), (QStringList{"南", "男", "𡚢"}));
    QCOMPARE(hanOf(engine.findHan("hòa")), (QStringList{"和", "龢"}));
    QCOMPARE(engine.index()->stamp().token, std::string("tok"));
    lookup::LookupEngine plain(std::shared_ptr<const CompiledIndex>(std::move(base)));
    QCOMPARE(hanOf(plain.findHan("nam")), (QStringList{"南", "男", "喃"}));
    QVERIFY(hanOf(plain.findHan("zzqa")).isEmpty());
}

void SharedLayerTest::folderFilesAreOnlyThisUsersRegularFiles() {
    QTemporaryDir home;
    const QString path = home.filePath("data/pelinart");
    const SharedFolder folder(path.toStdString());
    std::string error;
    lookup::BoundedFile::Problem problem{};
    QVERIFY(!folder.read(SharedFolder::programFile, 1024, &problem, &error));
    QCOMPARE(problem, lookup::BoundedFile::Problem::Missing);

    QVERIFY2(folder.write(SharedFolder::programFile, "one", &error), error.c_str());
    QCOMPARE(modeOf(path), 0700);
    QCOMPARE(modeOf(path + "/program-share.txt"), 0600);
    QVERIFY2(folder.write(SharedFolder::programFile, "two", &error), error.c_str());
    QCOMPARE(*folder.read(SharedFolder::programFile, 1024, &problem, &error), std::string("two"));
    QCOMPARE(QDir(path).entryList(QDir::Files | QDir::Hidden),
             QStringList{"program-share.txt"}); // no temporary file left

    // A symbolic link in a file's place is not followed; one written over is
    // replaced itself, and its target left as it was.
    const QString target = home.filePath("elsewhere.txt");
    QFile(target).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(target, path + "/ime-share.txt"));
    QVERIFY(!folder.read(SharedFolder::imeSharedFile, 1024, &problem, &error));
    QCOMPARE(problem, lookup::BoundedFile::Problem::Unreadable);
    QVERIFY(folder.write(SharedFolder::imeSharedFile, "mine", &error));
    QCOMPARE(QFileInfo(target).size(), 0);
    QVERIFY(!QFileInfo(path + "/ime-share.txt").isSymLink());
    // Too large: refused unread.
    QVERIFY(!folder.read(SharedFolder::imeSharedFile, 2, &problem, &error));
    // A folder in a file's place, a FIFO: refused.
    QVERIFY(QDir(path).mkdir("ime-choices.txt"));
    QVERIFY(!folder.read(SharedFolder::imePrivateFile, 1024, &problem, &error));
    QCOMPARE(problem, lookup::BoundedFile::Problem::Unreadable);

    // The folder itself as a symbolic link: nothing goes through it.
    const QString linked = home.filePath("linked");
    QVERIFY(QFile::link(path, linked));
    QVERIFY(!SharedFolder(linked.toStdString()).prepare(&error));
    QVERIFY2(QString::fromStdString(error).contains("not a folder of this user's"), error.c_str());
    QVERIFY(!SharedFolder(linked.toStdString()).write(SharedFolder::programFile, "x", &error));

    QVERIFY(folder.remove(SharedFolder::programFile, &error));
    QVERIFY(folder.remove(SharedFolder::programFile, &error)); // already gone: fine
    QVERIFY(!QFileInfo::exists(path + "/program-share.txt"));
}

QTEST_GUILESS_MAIN(SharedLayerTest)
#include "test_sharedlayer.moc"
