// The ranked look-up index on a small dictionary made through the store:
// order by weight, one slot per character, learned picks, the toneless
// fallback, code order as the dictionary's queries give it, the Han-to-Viet
// direction; and the bundled dictionary's most used syllables.
#include "lookup/rankedindex.h"
#include "lookup/readinglookup.h"
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "store/sqlite.h"
#include "tests/common/testdictionary.h"

#include <QSet>
#include <QtTest>

using lookup::CandidateOrder;
using lookup::RankedIndex;
using lookup::ReadingKind;

namespace {

// Builds the dictionary every test starts from: twenty entry rows, which init checks through
// entryCount, so 男 for "nam" and 南 under two readings each count once per row, not once per
// character.
TestDictionaryContent fixtureContent() {
    TestDictionaryContent c;
    // Rows in the order added: 男 has two rows for "nam".
    c.entries = {
        {"nam", "南", "south"},
        {"nam", "男", "male"},
        {"nam", "侽", ""},
        {"nam", "喃", "murmur"},
        {"nam", "男", "son"},
        {"năm", "𢆥", "year"},
        {"năm", "南", ""},
        {"nằm", "𦣰", "lie down"},
        {"người", "人", "man"},
        {"người", "𠊛", ""},
        {"ngươi", "伱", "you"},
        {"hoà", "和", "harmony"},
        {"hoà", "禾", "grain"},
        {"chữ", "字", "letter"},
        {"chữ", "𡨸", ""},
        // Code point order differs from UTF-16 order: U+FA0E before U+20027.
        {"ba", "𠀧", "three"},
        {"ba", "\uFA0E", "compat"},
        {"ba", "波", "wave"},
        {"bây giờ", "𣊾𣇞", "now"},
        {"Thơ", "詩", "poem"},
    };
    // Weights belong to a reading and character pair. 喃, U+FA0E and 詩 have none, so in ranked
    // order they follow every weighted character of their reading, ordered by code point among
    // themselves.
    c.weights = {
        {"nam", "南", 500},  {"nam", "男", 400}, {"nam", "侽", 10},    {"năm", "𢆥", 800},
        {"năm", "南", 5},    {"nằm", "𦣰", 300}, {"người", "人", 100}, {"người", "𠊛", 900},
        {"ngươi", "伱", 50}, {"hoà", "和", 200}, {"hoà", "禾", 100},   {"chữ", "字", 300},
        {"chữ", "𡨸", 900},  {"ba", "𠀧", 700},  {"ba", "波", 600},    {"bây giờ", "𣊾𣇞", 50},
    };
    // A mark sets a pair's kind, as the tests read it: "sv" gives ReadingKind::SinoVietnamese and
    // "nom" gives ReadingKind::Nom. An unmarked pair such as 侽 for "nam" stays
    // ReadingKind::Unknown.
    c.marks = {{"nam", "南", "sv"},
               {"năm", "南", "nom"},
               {"người", "人", "sv"},
               {"người", "𠊛", "nom"},
               {"hoà", "和", "sv"}};
    return c;
}

// Keeps only the characters, in the order the index ranked them, so a test checks order without
// meanings.
QStringList hanOf(std::span<const lookup::RankedCandidate> found) {
    QStringList out;
    for (const auto& c : found)
        out << c.han;
    return out;
}

// What the dictionary's own query gives, as the windows list it today.
QStringList queried(store::DictionaryDb& db, const QString& typed) {
    QStringList out;
    // Each row is written as "han|nghia", the same shape rowsOf gives, so a by-code answer can be
    // compared with the dictionary's own query line for line.
    lookup::findHanOfReading(db, typed,
                             [&](const store::DictEntry& e) { out << e.han + "|" + e.nghia; });
    return out;
}

// One string per candidate. In ByCode order each dictionary row stays its own candidate, so this
// shows duplicates that hanOf would hide.
QStringList rowsOf(std::span<const lookup::RankedCandidate> found) {
    QStringList out;
    for (const auto& c : found)
        out << c.han + "|" + c.nghia;
    return out;
}

// Covers case, surrounding blanks, both tone placements of hoà, a toneless and a wrong-tone
// spelling, an unknown syllable, and empty and blank input. Two tests run every text against the
// dictionary's query.
const QStringList typedTexts = {"nam", "Nam", " nam ", "năm", "nằm", "người",   "ngươi",
                                "hòa", "hoà", "HOÀ",   "ba",  "chữ", "bây giờ", "Thơ",
                                "thơ", "xyz", "nguoi", "nám", "",    "  "};

} // namespace

// QtTest runs init before and cleanup after each test function, so every test gets a new
// dictionary file, connection and index.
class RankedIndexTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void orderFollowsWeights_data();
    void orderFollowsWeights();
    void oneSlotPerCharacterWithMeaningsJoined();
    void learningMovesAheadAndForgettingRestores();
    void codeOrderIsTheDictionarysOrder();
    void rankingKeepsTheCharactersOfEveryReading();
    void tonelessFallbackOnlyWhenNothingIsFound_data();
    void tonelessFallbackOnlyWhenNothingIsFound();
    void readingsOfACharacterUsualFirst();
    void dictionaryWithoutWeightsListsByCode();
    void bundledDictionaryPutsTheUsualCharacterFirst_data();
    void bundledDictionaryPutsTheUsualCharacterFirst();

private:
    std::unique_ptr<TestDictionary> dictionary_;
    std::unique_ptr<store::DictionaryDb> db_;
    RankedIndex index_;
};

// The steps depend on each other: the dictionary must exist before the connection opens it, and
// the index loads from that open connection.
void RankedIndexTest::init() {
    dictionary_ = std::make_unique<TestDictionary>(fixtureContent());
    QVERIFY(dictionary_->ok());
    db_ = std::make_unique<store::DictionaryDb>(dictionary_->path(), TestDictionary::password());
    QVERIFY(db_->openDictionary().ok);
    // index_ lives across test functions, and picks survive load, so without this reset one test's
    // picks and order would leak into the next.
    index_ = RankedIndex();
    QCOMPARE(index_.load(*db_), store::QueryStatus::Done);
    QCOMPARE(index_.entryCount(), 20);
}

void RankedIndexTest::cleanup() {
    // The connection is closed first, while the dictionary it opened still exists.
    db_.reset();
    dictionary_.reset();
}

void RankedIndexTest::orderFollowsWeights_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // Traced: 南 500, 男 400, 侽 10, then 喃 with no weight comes last.
    QTest::newRow("weights, then code point for none")
        << "nam" << QStringList{"南", "男", "侽", "喃"};
    // 𠊛 has weight 900 and 人 has 100, so the Nôm form leads even though 人 comes first among the
    // rows.
    QTest::newRow("Nôm form first") << "người" << QStringList{"𠊛", "人"};
    // "hòa" finds the rows stored as "hoà", so the tone mark may sit on either vowel.
    QTest::newRow("other tone placement") << "hòa" << QStringList{"和", "禾"};
    QTest::newRow("upper case") << "HOÀ" << QStringList{"和", "禾"};
    // 𠀧 at 700 and 波 at 600 lead. U+FA0E has no weight, so it comes last even though its UTF-16
    // order differs from its code point order.
    QTest::newRow("beyond the BMP") << "ba" << QStringList{"𠀧", "波", "\uFA0E"};
    QTest::newRow("a word") << "bây giờ" << QStringList{"𣊾𣇞"};
    QTest::newRow("typed as stored") << "Thơ" << QStringList{"詩"};
    QTest::newRow("nothing") << "xyz" << QStringList{};
    QTest::newRow("blank") << "  " << QStringList{};
}

void RankedIndexTest::orderFollowsWeights() {
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QCOMPARE(hanOf(index_.findHan(typed)), expected);
}

// In ranked order the two 男 rows become one slot, with their meanings joined in row order: "male"
// then "son".
void RankedIndexTest::oneSlotPerCharacterWithMeaningsJoined() {
    const auto found = index_.findHan("nam");
    QCOMPARE(found.size(), size_t(4));
    QCOMPARE(found[1].han, QString("男"));
    QCOMPARE(found[1].nghia, QString("male; son"));
    QCOMPARE(found[0].kind, ReadingKind::SinoVietnamese);
    QCOMPARE(found[2].kind, ReadingKind::Unknown);
    // Code order keeps both rows, as the dictionary lists them.
    index_.setOrder(CandidateOrder::ByCode);
    QCOMPARE(rowsOf(index_.findHan("nam")),
             (QStringList{"侽|", "南|south", "喃|murmur", "男|male", "男|son"}));
}

// A learned pick outranks any weight: one pick lifts 喃, which has no weight, above 南 at 500. Three
// picks then put 男 ahead of 喃. Forgetting each pick brings back the order from before.
void RankedIndexTest::learningMovesAheadAndForgettingRestores() {
    const QStringList before = hanOf(index_.findHan("nam"));
    index_.setLearned("nam", "喃", 1);
    QCOMPARE(hanOf(index_.findHan("nam")), (QStringList{"喃", "南", "男", "侽"}));
    index_.setLearned("nam", "男", 3);
    QCOMPARE(hanOf(index_.findHan("nam")), (QStringList{"男", "喃", "南", "侽"}));
    QCOMPARE(index_.findHan("nam")[0].learned, 3);
    index_.forget("nam", "男");
    QCOMPARE(hanOf(index_.findHan("nam")), (QStringList{"喃", "南", "男", "侽"}));
    index_.forget("nam", "喃");
    QCOMPARE(hanOf(index_.findHan("nam")), before);

    // A pick made under another spelling counts for the reading it found.
    index_.setLearned("hòa", "禾", 1);
    QCOMPARE(hanOf(index_.findHan("hoà")), (QStringList{"禾", "和"}));
    QCOMPARE(hanOf(index_.findHan("HÒA")), (QStringList{"禾", "和"}));
    // Picks lift a character in the toneless answers too.
    index_.setLearned("nằm", "𦣰", 1);
    // "nám" has no rows of its own, so it gets toneless answers. There the pick on 𦣰 beats 𢆥's
    // weight of 800.
    QCOMPARE(index_.findHan("nám").front().han, QString("𦣰"));
    // Code order knows nothing of picks.
    index_.setOrder(CandidateOrder::ByCode);
    // Even with a pick on 禾, the by-code answer still equals the dictionary query exactly.
    QCOMPARE(rowsOf(index_.findHan("hoà")), queried(*db_, "hoà"));
    index_.setOrder(CandidateOrder::Ranked);
    // Picks outlive a reload; forgetAll drops them.
    QCOMPARE(index_.load(*db_), store::QueryStatus::Done);
    QCOMPARE(index_.findHan("hoà").front().han, QString("禾"));
    index_.forgetAll();
    QCOMPARE(hanOf(index_.findHan("hoà")), (QStringList{"和", "禾"}));
    QCOMPARE(index_.findHan("nám").front().han, QString("𢆥"));
}

void RankedIndexTest::codeOrderIsTheDictionarysOrder() {
    index_.setOrder(CandidateOrder::ByCode);
    // Every text must match the query row for row, including blank, unknown and toneless input.
    for (const QString& typed : typedTexts) {
        // Twice: the second answer comes from what the index remembered.
        for (int round = 0; round < 2; ++round)
            QCOMPARE(rowsOf(index_.findHan(typed)), queried(*db_, typed));
    }
}

// Ranking may reorder and merge rows, but the set of characters must equal the query's set, with
// each character appearing once. Texts the query finds nothing for are skipped.
void RankedIndexTest::rankingKeepsTheCharactersOfEveryReading() {
    for (const QString& typed : typedTexts) {
        const QStringList rows = queried(*db_, typed);
        if (rows.isEmpty())
            continue;
        QSet<QString> expected;
        for (const QString& row : rows)
            expected.insert(row.section('|', 0, 0));
        const QStringList ranked = hanOf(index_.findHan(typed));
        QCOMPARE(QSet<QString>(ranked.begin(), ranked.end()), expected);
        QCOMPARE(ranked.size(), expected.size()); // no character twice
    }
}

void RankedIndexTest::tonelessFallbackOnlyWhenNothingIsFound_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // ngươi has rows of its own: no fallback although "nguoi" would also fold to người.
    QTest::newRow("a reading") << "ngươi" << QStringList{"伱"};
    // Traced: 𠊛 900, 人 100, 伱 50, gathered from both người and ngươi.
    QTest::newRow("without marks") << "nguoi" << QStringList{"𠊛", "人", "伱"};
    QTest::newRow("upper case without marks") << "NGUOI" << QStringList{"𠊛", "人", "伱"};
    // 南 reads nam and năm: one slot, at its better place.
    QTest::newRow("wrong tone") << "nám" << QStringList{"𢆥", "南", "男", "𦣰", "侽", "喃"};
    QTest::newRow("a word without marks") << "bay gio" << QStringList{"𣊾𣇞"};
    QTest::newRow("no such syllable") << "xyz" << QStringList{};
}

void RankedIndexTest::tonelessFallbackOnlyWhenNothingIsFound() {
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QCOMPARE(hanOf(index_.findHan(typed)), expected);
    QCOMPARE(hanOf(index_.findHan(typed)), expected); // remembered
    index_.setOrder(CandidateOrder::ByCode);
    // The by-code answer still equals the query, so the query makes the same toneless fallback.
    QCOMPARE(rowsOf(index_.findHan(typed)), queried(*db_, typed));
}

void RankedIndexTest::readingsOfACharacterUsualFirst() {
    // Surrounding blanks are trimmed. 南 has weight 500 as "nam" and 5 as "năm", so nam comes
    // first; the marks give the two readings different kinds.
    const auto readings = index_.findReadings(" 南 ");
    QCOMPARE(readings.size(), size_t(2));
    QCOMPARE(readings[0].viet, QString("nam"));
    QCOMPARE(readings[0].kind, ReadingKind::SinoVietnamese);
    QCOMPARE(readings[1].viet, QString("năm"));
    QCOMPARE(readings[1].kind, ReadingKind::Nom);
    const auto man = index_.findReadings("男");
    QCOMPARE(man.size(), size_t(1));
    // The two 男 rows for "nam" give one reading, with their meanings joined.
    QCOMPARE(man[0].nghia, QString("male; son"));
    QVERIFY(index_.findReadings("X").empty());

    // In code order the readings come in the sequence queryReadingsOfHan gives, with one entry per
    // row.
    index_.setOrder(CandidateOrder::ByCode);
    QStringList expected;
    db_->queryReadingsOfHan("男", [&](const store::DictEntry& e) { expected << e.viet + e.nghia; });
    QStringList listed;
    for (const auto& c : index_.findReadings("男"))
        listed << c.viet + c.nghia;
    QCOMPARE(listed, expected);
}

void RankedIndexTest::dictionaryWithoutWeightsListsByCode() {
    // The member connection is closed before the file is opened directly and changed.
    db_.reset();
    {
        // A dictionary made before weights existed.
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open_v2(dictionary_->path().toLocal8Bit().constData(), &raw,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // The braces end this handle's scope before the changed dictionary is opened again.
        store::SqliteHandle handle(raw);
        const QByteArray key = TestDictionary::password();
        // The dictionary is keyed, so the key must be applied before the statement can read its
        // tables.
        sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
        QVERIFY(
            store::execute(raw, "drop table weights; drop table marks; PRAGMA user_version=0;"));
    }
    store::DictionaryDb db(dictionary_->path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    RankedIndex index;
    QCOMPARE(index.load(db), store::QueryStatus::Done);
    // With no weights or marks, ranked order falls back to code point order. 男 still gets one
    // slot, with both of its meanings joined.
    QCOMPARE(hanOf(index.findHan("nam")), (QStringList{"侽", "南", "喃", "男"}));
    QCOMPARE(index.findHan("nam")[3].nghia, QString("male; son"));
    // The toneless fallback still works, now ordered by code point: 人, 伱, 𠊛.
    QCOMPARE(hanOf(index.findHan("nguoi")), (QStringList{"人", "伱", "𠊛"}));
}

void RankedIndexTest::bundledDictionaryPutsTheUsualCharacterFirst_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("accepted");
    // The number of leading slots in which one of the accepted characters must appear.
    QTest::addColumn<int>("within"); // slots
    QTest::newRow("nam") << "nam" << QStringList{"男", "南"} << 1;
    QTest::newRow("người") << "người" << QStringList{"𠊛"} << 1;
    QTest::newRow("chữ") << "chữ" << QStringList{"𡨸", "𡦂"} << 1;
    QTest::newRow("một") << "một" << QStringList{"𠬠", "沒"} << 1;
    QTest::newRow("gia") << "gia" << QStringList{"家"} << 9;
    QTest::newRow("ba") << "ba" << QStringList{"𠀧"} << 9;
    QTest::newRow("bây giờ") << "bây giờ" << QStringList{"𣊾𣇞"} << 1;
    QTest::newRow("nguoi") << "nguoi" << QStringList{"𠊛"} << 1;
    QTest::newRow("nuoc") << "nuoc" << QStringList{"渃"} << 9;
}

void RankedIndexTest::bundledDictionaryPutsTheUsualCharacterFirst() {
    QFETCH(QString, typed);
    QFETCH(QStringList, accepted);
    QFETCH(int, within);
    // This runs against the shipped dictionary, found by a build-time path and opened with the
    // built-in password.
    store::DictionaryDb db(QStringLiteral(PELINART_BUNDLED_DICTIONARY),
                           secrets::BuiltinPassword::value());
    QVERIFY(db.openDictionary().ok);
    RankedIndex index;
    QCOMPARE(index.load(db), store::QueryStatus::Done);
    const QStringList found = hanOf(index.findHan(typed));
    // If fewer characters were found than within, mid just returns them all.
    const QStringList shown = found.mid(0, within);
    // It is enough for any one accepted character to appear. A failure message lists the first
    // nine characters found.
    QVERIFY2(std::any_of(accepted.begin(), accepted.end(),
                         [&](const QString& c) { return shown.contains(c); }),
             qPrintable(typed + ": " + found.mid(0, 9).join(' ')));
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(RankedIndexTest)
#include "test_rankedindex.moc"
