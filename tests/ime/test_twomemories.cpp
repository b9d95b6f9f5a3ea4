// Two memories, one per side, over their real stores: the program's in a
// dictionary file, the input method's in the shared folder, each reading the
// other's snapshot as the shared files carry it. Picks on both sides, a pick
// taken back while the other side has one not yet shared, a forget on each
// side: what should stay stays on both sides, in memory and in the files.
#include "../common/testdictionary.h"
#include "ime/pickmemory.h"
#include "lookup/dictionarymemory.h"
#include "lookup/lookupengine.h"
#include "lookup/programshare.h"
#include "lookup/usermemory.h"
#include "store/dictionarydb.h"
#include "tests/ime/imedatafile.h"

#include <QTemporaryDir>
#include <QtTest>

using lookup::SharedLayer;
using lookup::SharedPick;
using lookup::UserMemory;
using Picks = std::vector<SharedPick>;

namespace {

TestDictionaryContent content() {
    TestDictionaryContent c;
    for (const char* han : {"南", "男", "喃"})
        c.entries.push_back({QStringLiteral("nam"), QString::fromUtf8(han), QString()});
    c.entries.push_back({QStringLiteral("người"), QStringLiteral("𠊛"), QString()});
    c.entries.push_back({QStringLiteral("hoà"), QStringLiteral("禾"), QString()});
    c.entries.push_back({QStringLiteral("nữ"), QStringLiteral("女"), QString()});
    return c;
}

// A snapshot as the other side reads it: through the file's text.
SharedLayer carried(const UserMemory& memory) {
    return SharedLayer::parse(memory.snapshot().serialize());
}

// One side takes in what the other shares now.
UserMemory::Followed follows(UserMemory& side, const UserMemory& other) {
    const SharedLayer theirs = carried(other);
    return side.follow(&theirs);
}

// The program's side: its picks in the dictionary file.
struct ProgramSide {
    explicit ProgramSide(const QString& path) : db(path, TestDictionary::password()) {
        opened = db.openDictionary().ok && memory.load(dictionary, nullptr);
    }
    bool save() { return memory.save(dictionary, nullptr); }
    Picks kept() {
        UserMemory again;
        lookup::DictionaryMemory store(db);
        again.load(store, nullptr);
        return again.own();
    }
    store::DictionaryDb db;
    lookup::DictionaryMemory dictionary{db};
    UserMemory memory;
    bool opened = false;
};

// The input method's side: its picks in its file in the shared folder.
struct InputMethodSide {
    explicit InputMethodSide(const std::string& path)
        : folder(path), file(folder, [this](std::string text) {
              folder.write(lookup::SharedFolder::imeSharedFile, text, nullptr);
          }) {
        memory = ime::PickMemory::read(folder, &loaded);
    }
    bool save() { return memory.save(file, nullptr); }
    Picks kept() const {
        ime::PickMemory::Loaded again;
        return ime::PickMemory::read(folder, &again).own();
    }
    lookup::SharedFolder folder;
    ime::PickMemory file;
    ime::PickMemory::Loaded loaded;
    UserMemory memory;
};

} // namespace

class TwoMemoriesTest : public QObject {
    Q_OBJECT

private slots:
    void nothingOfEitherSideIsLost();
    void aPickMadeAgainOutlivesItsTakeBack();
    void readingNeverReordersTyping();
};

void TwoMemoriesTest::nothingOfEitherSideIsLost() {
    TestDictionary dict(content());
    QTemporaryDir folder;
    ProgramSide program(dict.path());
    QVERIFY(program.opened);
    InputMethodSide ime(folder.path().toStdString());

    // Picks on both sides, each side reading the other's.
    program.memory.pick("nam", "男", 100);
    ime.memory.pick("nam", "南", 105);
    ime.memory.pick("người", "𠊛", 110);
    QVERIFY(program.save() && ime.save());
    follows(program.memory, ime.memory);
    follows(ime.memory, program.memory);
    const Picks all{{"nam", "南", 1, 105}, {"nam", "男", 1, 100}, {"người", "𠊛", 1, 110}};
    QCOMPARE(program.memory.combined(), all);
    QCOMPARE(ime.memory.combined(), all);

    // A pick in the input method not yet shared, and the program takes back
    // one of the input method's picks: the generation stays, and only that
    // pick goes, on both sides.
    ime.memory.pick("hoà", "禾", 120);
    QVERIFY(program.memory.takeBack("nam", "南", 130));
    QVERIFY(program.save());
    QCOMPARE(program.memory.generation(), std::uint64_t(0));
    QCOMPARE(follows(ime.memory, program.memory), UserMemory::Followed::Changed);
    QVERIFY(ime.save());
    QCOMPARE(follows(program.memory, ime.memory), UserMemory::Followed::Changed);
    const Picks afterTakeBack{
        {"hoà", "禾", 1, 120}, {"nam", "男", 1, 100}, {"người", "𠊛", 1, 110}};
    QCOMPARE(program.memory.combined(), afterTakeBack);
    QCOMPARE(ime.memory.combined(), afterTakeBack);
    // Kept so in the files, each side its own.
    QCOMPARE(program.kept(), (Picks{{"nam", "男", 1, 100}}));
    QCOMPARE(ime.kept(), (Picks{{"hoà", "禾", 1, 120}, {"người", "𠊛", 1, 110}}));

    // Forgetting in the program: a new generation, which the input method
    // follows; what is picked after counts on both sides.
    program.memory.forgetAll();
    QVERIFY(program.save());
    QCOMPARE(program.kept(), Picks{});
    QCOMPARE(follows(ime.memory, program.memory), UserMemory::Followed::Forgot);
    QVERIFY(ime.save());
    QCOMPARE(ime.kept(), Picks{});
    QCOMPARE(ime.memory.generation(), std::uint64_t(1));
    ime.memory.pick("nữ", "女", 200);
    program.memory.pick("nam", "喃", 201);
    QVERIFY(ime.save() && program.save());
    follows(program.memory, ime.memory);
    follows(ime.memory, program.memory);
    const Picks newGeneration{{"nam", "喃", 1, 201}, {"nữ", "女", 1, 200}};
    QCOMPARE(program.memory.combined(), newGeneration);
    QCOMPARE(ime.memory.combined(), newGeneration);

    // Forgetting in the input method: the program follows, in its file too.
    ime.memory.forgetAll();
    QVERIFY(ime.save());
    QCOMPARE(ime.memory.generation(), std::uint64_t(2));
    QCOMPARE(follows(program.memory, ime.memory), UserMemory::Followed::Forgot);
    QVERIFY(program.save());
    QCOMPARE(program.kept(), Picks{});
    QCOMPARE(program.memory.combined(), Picks{});
    QCOMPARE(program.memory.generation(), std::uint64_t(2));

    // A newer generation with no record of forgetting (a damaged or edited
    // file): taken up, nothing of this side's forgotten.
    program.memory.pick("nam", "男", 400);
    QVERIFY(program.save());
    SharedLayer edited = carried(ime.memory);
    edited.generation = 7;
    edited.picks = {{"nữ", "女", 1, 390}};
    QCOMPARE(program.memory.follow(&edited), UserMemory::Followed::Joined);
    QCOMPARE(program.memory.generation(), std::uint64_t(7));
    QCOMPARE(program.memory.combined(), (Picks{{"nam", "男", 1, 400}, {"nữ", "女", 1, 390}}));
    QCOMPARE(program.kept(), (Picks{{"nam", "男", 1, 400}}));
    // The input method takes the program's generation up the same way.
    QCOMPARE(follows(ime.memory, program.memory), UserMemory::Followed::Joined);
    QCOMPARE(ime.memory.generation(), std::uint64_t(7));
    program.memory.forgetAll();
    QVERIFY(program.save());

    // An older snapshot of the other side no longer counts.
    SharedLayer old;
    old.picks = {{"nam", "南", 5, 300}};
    QCOMPARE(program.memory.follow(&old), UserMemory::Followed::Nothing);
    QCOMPARE(program.memory.combined(), Picks{});
}

// Picked again after it was taken back (within the same second too): the
// pick counts, on both sides, and the take-back does not take it.
void TwoMemoriesTest::aPickMadeAgainOutlivesItsTakeBack() {
    UserMemory program, ime;
    ime.pick("nam", "南", 100);
    follows(program, ime);
    QVERIFY(program.takeBack("nam", "南", 100));
    QVERIFY(!program.takeBack("nam", "南", 100)); // nothing left to take back
    follows(ime, program);
    QCOMPARE(ime.size(), std::size_t(0));
    ime.pick("nam", "南", 100);
    follows(program, ime);
    follows(ime, program);
    QCOMPARE(ime.find("nam", "南").count, 1);
    QCOMPARE(program.both("nam", "南").count, 1);
    // A pick of no known time (an earlier version's) still counts where
    // nothing was taken back.
    ime.restore(SharedLayer::parse("hoà\t禾\n"));
    follows(program, ime);
    QCOMPARE(program.both("hoà", "禾").count, 1);
}

// What is fixed while reading (a character, then its reading) is kept apart
// and never reorders what typing a reading offers.
void TwoMemoriesTest::readingNeverReordersTyping() {
    ImeDataFile data;
    data.add(QStringLiteral("nam"), {QStringLiteral("南"), QStringLiteral("男")});
    data.add(QStringLiteral("nữ"), {QStringLiteral("女")});
    lookup::LookupEngine engine(
        lookup::CompiledIndex::fromBytes(data.contents().toStdString(), nullptr));
    UserMemory typing;
    typing.pick("nam", "男", 100);
    typing.applyTo(engine);
    UserMemory reading(UserMemory::Direction::Reading);
    reading.pick("南", "nam", 200);
    reading.pick("男", "nam", 150);
    reading.applyTo(engine);
    reading.applyPair(engine, reading.both("南", "nam"));
    const lookup::LookupEngine::Answer found = engine.findHan(QStringLiteral("nam"));
    QCOMPARE(lookup::qText(found.han(0)), QStringLiteral("男"));
    QCOMPARE(engine.learnedCount("nam", "男"), 1);
    QCOMPARE(engine.learnedCount("nam", "南"), 0);
}

QTEST_GUILESS_MAIN(TwoMemoriesTest)
#include "test_twomemories.moc"
