// The look-up engine over an index compiled from a small dictionary made
// through the store: order by weight, one slot per character, learned picks,
// the toneless fallback, code order as the dictionary's own queries give it,
// the Han-to-Viet direction; which index is used for which dictionary, and
// damaged index files; and the bundled dictionary's most used syllables.
#include "lookup/indexloader.h"
#include "lookup/lookupengine.h"
#include "lookup/meaningtext.h"
#include "lookup/readinglookup.h"
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "store/sqlite.h"
#include "tests/common/testdictionary.h"

#include <QSet>
#include <QtTest>

using lookup::CandidateOrder;
using lookup::CompiledIndex;
using lookup::IndexLoader;
using lookup::LookupEngine;
using lookup::qText;
using lookup::ReadingKind;

namespace {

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
    c.weights = {
        {"nam", "南", 500},  {"nam", "男", 400}, {"nam", "侽", 10},    {"năm", "𢆥", 800},
        {"năm", "南", 5},    {"nằm", "𦣰", 300}, {"người", "人", 100}, {"người", "𠊛", 900},
        {"ngươi", "伱", 50}, {"hoà", "和", 200}, {"hoà", "禾", 100},   {"chữ", "字", 300},
        {"chữ", "𡨸", 900},  {"ba", "𠀧", 700},  {"ba", "波", 600},    {"bây giờ", "𣊾𣇞", 50},
    };
    c.marks = {{"nam", "南", "sv"},
               {"năm", "南", "nom"},
               {"người", "人", "sv"},
               {"người", "𠊛", "nom"},
               {"hoà", "和", "sv"}};
    // Written per reading: 南 has one for nam, none for năm; 喃 has no weight.
    c.glosses = {{"nam", "南", "phương nam"},
                 {"nam", "男", "con trai"},
                 {"nam", "喃", "nói lầm rầm"},
                 {"người", "𠊛", "người, con người"}};
    return c;
}

QStringList hanOf(const LookupEngine::Answer& found) {
    QStringList out;
    for (std::size_t i = 0; i < found.size(); ++i)
        out << qText(found.at(i).han);
    return out;
}

// What the dictionary's own query gives for the first spelling with rows.
QStringList queried(store::DictionaryDb& db, const QString& typed) {
    QStringList out;
    for (const QString& spelling : lookup::readingSpellings(typed)) {
        db.queryHanOfReading(spelling,
                             [&](const store::DictEntry& e) { out << e.han + "|" + e.nghia; });
        if (!out.isEmpty())
            break;
    }
    return out;
}

QStringList rowsOf(const LookupEngine::Answer& found) {
    QStringList out;
    for (std::size_t i = 0; i < found.size(); ++i)
        out << qText(found.at(i).han) + "|" + qText(found.at(i).meaning);
    return out;
}

// Each candidate as character|gloss|meaning.
QStringList glossedOf(const LookupEngine::Answer& found) {
    QStringList out;
    for (std::size_t i = 0; i < found.size(); ++i)
        out << QStringList{qText(found.at(i).han), qText(found.at(i).gloss),
                           qText(found.at(i).meaning)}
                   .join('|');
    return out;
}

// The bytes with their checksum made again, as a file crafted to pass it
// would have: what the other checks alone must see.
std::string resealed(std::string bytes) {
    const std::uint32_t sum =
        CompiledIndex::checksum(std::string_view(bytes).substr(0, bytes.size() - 4));
    std::memcpy(bytes.data() + bytes.size() - 4, &sum, 4);
    return bytes;
}

// A whole file's bytes, written.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QStringList typedTexts = {"nam", "Nam", " nam ", "năm", "nằm", "người",   "ngươi",
                                "hòa", "hoà", "HOÀ",   "ba",  "chữ", "bây giờ", "Thơ",
                                "thơ", "xyz", "nguoi", "nám", "",    "  "};

} // namespace

class LookupEngineTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void orderFollowsWeights_data();
    void orderFollowsWeights();
    void oneSlotPerCharacterWithMeaningsJoined();
    void glossesGoWithTheirReading();
    void meaningTextFollowsTheLanguage_data();
    void meaningTextFollowsTheLanguage();
    void learningMovesAheadAndForgettingRestores();
    void lastPickedFirstThenByCount();
    void codeOrderIsTheDictionarysOrder();
    void rankingKeepsTheCharactersOfEveryReading();
    void tonelessFallbackOnlyWhenNothingIsFound_data();
    void tonelessFallbackOnlyWhenNothingIsFound();
    void readingsOfACharacterUsualFirst();
    void dictionaryWithoutWeightsListsByCode();
    void pagesOfNine();
    void indexFileUsedOnlyForTheDictionaryItWasMadeFrom();
    void damagedIndexFilesAreRefused_data();
    void damagedIndexFilesAreRefused();
    void changedBytesAreSeen_data();
    void changedBytesAreSeen();
    void textThatIsNotCleanIsRefused_data();
    void textThatIsNotCleanIsRefused();
    void rowsThatAreNotCleanTextAreLeftOut();
    void everyProbeOfTheHashTableEnds_data();
    void everyProbeOfTheHashTableEnds();
    void emptyIndex();
    void bundledDictionaryPutsTheUsualCharacterFirst_data();
    void bundledDictionaryPutsTheUsualCharacterFirst();
    void bundledIndexFitsTheBundledDictionary();

private:
    void reload();

    std::unique_ptr<TestDictionary> dictionary_;
    std::unique_ptr<store::DictionaryDb> db_;
    LookupEngine index_;
};

void LookupEngineTest::init() {
    dictionary_ = std::make_unique<TestDictionary>(fixtureContent());
    QVERIFY(dictionary_->ok());
    db_ = std::make_unique<store::DictionaryDb>(dictionary_->path(), TestDictionary::password());
    QVERIFY(db_->openDictionary().ok);
    index_ = LookupEngine();
    reload();
    QCOMPARE(index_.entryCount(), std::size_t(20));
}

void LookupEngineTest::reload() {
    const IndexLoader::Loaded loaded = IndexLoader::load(*db_, {});
    QCOMPARE(loaded.status, store::QueryStatus::Done);
    QVERIFY(loaded.file.isEmpty());
    index_.setIndex(loaded.index);
}

void LookupEngineTest::cleanup() {
    db_.reset();
    dictionary_.reset();
}

void LookupEngineTest::orderFollowsWeights_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("weights, then code point for none")
        << "nam" << QStringList{"南", "男", "侽", "喃"};
    QTest::newRow("Nôm form first") << "người" << QStringList{"𠊛", "人"};
    QTest::newRow("other tone placement") << "hòa" << QStringList{"和", "禾"};
    QTest::newRow("upper case") << "HOÀ" << QStringList{"和", "禾"};
    QTest::newRow("beyond the BMP") << "ba" << QStringList{"𠀧", "波", "\uFA0E"};
    QTest::newRow("a word") << "bây giờ" << QStringList{"𣊾𣇞"};
    QTest::newRow("typed as stored") << "Thơ" << QStringList{"詩"};
    QTest::newRow("nothing") << "xyz" << QStringList{};
    QTest::newRow("blank") << "  " << QStringList{};
}

void LookupEngineTest::orderFollowsWeights() {
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QCOMPARE(hanOf(index_.findHan(typed)), expected);
}

void LookupEngineTest::oneSlotPerCharacterWithMeaningsJoined() {
    const auto found = index_.findHan("nam");
    QCOMPARE(found.size(), size_t(4));
    QCOMPARE(qText(found.at(1).han), QString("男"));
    QCOMPARE(qText(found.at(1).meaning), QString("male; son"));
    QCOMPARE(found.at(0).kind, ReadingKind::SinoVietnamese);
    QCOMPARE(found.at(2).kind, ReadingKind::Unknown);
    // Code order keeps both rows, as the dictionary lists them.
    index_.setOrder(CandidateOrder::ByCode);
    QCOMPARE(rowsOf(index_.findHan("nam")),
             (QStringList{"侽|", "南|south", "喃|murmur", "男|male", "男|son"}));
}

// A gloss belongs to one reading of a character and to the pair's first row.
// A later row of the same pair with a meaning of its own (one the user added:
// 男 "son") shows as written: on its own row without a gloss, and in the
// joined slot the gloss gives way to the meanings.
void LookupEngineTest::glossesGoWithTheirReading() {
    QCOMPARE(glossedOf(index_.findHan("nam")), (QStringList{"南|phương nam|south", "男||male; son",
                                                            "侽||", "喃|nói lầm rầm|murmur"}));
    QCOMPARE(glossedOf(index_.findHan("năm")), (QStringList{"𢆥||year", "南||"}));
    QCOMPARE(glossedOf(index_.findReadings("南")), (QStringList{"南|phương nam|south", "南||"}));
    index_.setOrder(CandidateOrder::ByCode);
    QCOMPARE(glossedOf(index_.findHan("nam")),
             (QStringList{"侽||", "南|phương nam|south", "喃|nói lầm rầm|murmur",
                          "男|con trai|male", "男||son"}));
    // The input method's index carries none.
    std::vector<lookup::IndexRow> rows = {{"nam", "南", "south", "phương nam", 1, {}}};
    auto typing = CompiledIndex::fromBytes(
        CompiledIndex::compile(rows, {"t", 0}, CompiledIndex::Content::Typing), nullptr);
    QVERIFY(typing);
    QCOMPARE(qText(typing->entry(0).gloss), QString());
}

void LookupEngineTest::meaningTextFollowsTheLanguage_data() {
    QTest::addColumn<QString>("gloss");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<bool>("vietnamese");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("column");
    QTest::newRow("Vietnamese, both") << "phương nam"
                                      << "south" << true << "phương nam\nsouth"
                                      << "phương nam";
    QTest::newRow("Vietnamese, gloss only") << "chữ viết"
                                            << "" << true << "chữ viết"
                                            << "chữ viết";
    QTest::newRow("Vietnamese, no gloss") << ""
                                          << "year" << true << "year"
                                          << "year";
    QTest::newRow("Vietnamese, neither") << ""
                                         << "" << true << ""
                                         << "";
    QTest::newRow("English, both") << "phương nam"
                                   << "south" << false << "south"
                                   << "south";
    QTest::newRow("English, gloss only") << "chữ viết"
                                         << "" << false << ""
                                         << "";
}

void LookupEngineTest::meaningTextFollowsTheLanguage() {
    QFETCH(QString, gloss);
    QFETCH(QString, meaning);
    QFETCH(bool, vietnamese);
    QFETCH(QString, detail);
    QFETCH(QString, column);
    const std::string g = gloss.toStdString(), m = meaning.toStdString();
    const CompiledIndex::Entry entry{"南", "nam", m, g, 1, ReadingKind::SinoVietnamese};
    using Language = lookup::MeaningText::Language;
    const Language language = vietnamese ? Language::Vietnamese : Language::English;
    QCOMPARE(lookup::MeaningText::detail(entry, language), detail);
    QCOMPARE(lookup::MeaningText::column(entry, language), column);
}

void LookupEngineTest::learningMovesAheadAndForgettingRestores() {
    const QStringList before = hanOf(index_.findHan("nam"));
    index_.setLearned("nam", "喃", 1);
    QCOMPARE(hanOf(index_.findHan("nam")), (QStringList{"喃", "南", "男", "侽"}));
    index_.setLearned("nam", "男", 3);
    QCOMPARE(hanOf(index_.findHan("nam")), (QStringList{"男", "喃", "南", "侽"}));
    QCOMPARE(index_.findHan("nam").learned(0), 3);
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
    QCOMPARE(hanOf(index_.findHan("nám")).front(), QString("𦣰"));
    // Each candidate carries the reading it was found under.
    QCOMPARE(qText(index_.findHan("nguoi").at(0).reading), QString("người"));
    // Code order knows nothing of picks.
    index_.setOrder(CandidateOrder::ByCode);
    QCOMPARE(rowsOf(index_.findHan("hoà")), queried(*db_, "hoà"));
    index_.setOrder(CandidateOrder::Ranked);
    // Picks outlive a new index; forgetAll drops them.
    reload();
    QCOMPARE(hanOf(index_.findHan("hoà")).front(), QString("禾"));
    index_.forgetAll();
    QCOMPARE(hanOf(index_.findHan("hoà")), (QStringList{"和", "禾"}));
    QCOMPARE(hanOf(index_.findHan("nám")).front(), QString("𢆥"));
}

// The character picked last for a reading comes first, whatever the counts;
// the others picked follow by count; then the ranking.
void LookupEngineTest::lastPickedFirstThenByCount() {
    index_.setLearned("nam", "男", 5, 100);
    index_.setLearned("nam", "喃", 2, 300);
    index_.setLearned("nam", "侽", 3, 200);
    QCOMPARE(hanOf(index_.findHan("nam")), (QStringList{"喃", "男", "侽", "南"}));
    QCOMPARE(index_.findHan("nam").learned(0), 2);
    // Picked again, later: first.
    index_.setLearned("nam", "男", 6, 400);
    QCOMPARE(hanOf(index_.findHan("nam")), (QStringList{"男", "侽", "喃", "南"}));
    // Without times (picks of an older version): by count alone.
    index_.forgetAll();
    index_.setLearned("nam", "喃", 2);
    index_.setLearned("nam", "侽", 3);
    QCOMPARE(hanOf(index_.findHan("nam")), (QStringList{"侽", "喃", "南", "男"}));
    // The latest pick of the toneless answers leads them too.
    index_.setLearned("nằm", "𦣰", 1, 500);
    QCOMPARE(hanOf(index_.findHan("nám")).mid(0, 3), (QStringList{"𦣰", "侽", "喃"}));
}

void LookupEngineTest::codeOrderIsTheDictionarysOrder() {
    index_.setOrder(CandidateOrder::ByCode);
    for (const QString& typed : typedTexts) {
        QCOMPARE(rowsOf(index_.findHan(typed)), queried(*db_, typed));
    }
}

void LookupEngineTest::rankingKeepsTheCharactersOfEveryReading() {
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

void LookupEngineTest::tonelessFallbackOnlyWhenNothingIsFound_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // ngươi has rows of its own: no fallback although "nguoi" would also fold to người.
    QTest::newRow("a reading") << "ngươi" << QStringList{"伱"};
    QTest::newRow("without marks") << "nguoi" << QStringList{"𠊛", "人", "伱"};
    QTest::newRow("upper case without marks") << "NGUOI" << QStringList{"𠊛", "人", "伱"};
    // 南 reads nam and năm: one slot, at its better place.
    QTest::newRow("wrong tone") << "nám" << QStringList{"𢆥", "南", "男", "𦣰", "侽", "喃"};
    QTest::newRow("a word without marks") << "bay gio" << QStringList{"𣊾𣇞"};
    QTest::newRow("no such syllable") << "xyz" << QStringList{};
}

void LookupEngineTest::tonelessFallbackOnlyWhenNothingIsFound() {
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QCOMPARE(hanOf(index_.findHan(typed)), expected);
    index_.setOrder(CandidateOrder::ByCode);
    QCOMPARE(rowsOf(index_.findHan(typed)), queried(*db_, typed));
}

void LookupEngineTest::readingsOfACharacterUsualFirst() {
    const auto readings = index_.findReadings(" 南 ");
    QCOMPARE(readings.size(), size_t(2));
    QCOMPARE(qText(readings.at(0).reading), QString("nam"));
    QCOMPARE(readings.at(0).kind, ReadingKind::SinoVietnamese);
    QCOMPARE(qText(readings.at(1).reading), QString("năm"));
    QCOMPARE(readings.at(1).kind, ReadingKind::Nom);
    const auto man = index_.findReadings("男");
    QCOMPARE(man.size(), size_t(1));
    QCOMPARE(qText(man.at(0).meaning), QString("male; son"));
    QVERIFY(index_.findReadings("X").empty());

    index_.setOrder(CandidateOrder::ByCode);
    QStringList expected;
    db_->queryReadingsOfHan("男", [&](const store::DictEntry& e) { expected << e.viet + e.nghia; });
    QStringList listed;
    const auto rows = index_.findReadings("男");
    for (std::size_t i = 0; i < rows.size(); ++i)
        listed << qText(rows.at(i).reading) + qText(rows.at(i).meaning);
    QCOMPARE(listed, expected);
}

void LookupEngineTest::dictionaryWithoutWeightsListsByCode() {
    db_.reset();
    {
        // A dictionary made before weights existed.
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open_v2(dictionary_->path().toLocal8Bit().constData(), &raw,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        store::SqliteHandle handle(raw);
        const QByteArray key = TestDictionary::password();
        sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
        QVERIFY(
            store::execute(raw, "drop table weights; drop table marks; PRAGMA user_version=0;"));
    }
    store::DictionaryDb db(dictionary_->path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    LookupEngine index(IndexLoader::compile(db, CompiledIndex::Content::Full).index);
    QCOMPARE(hanOf(index.findHan("nam")), (QStringList{"侽", "南", "喃", "男"}));
    QCOMPARE(qText(index.findHan("nam").at(3).meaning), QString("male; son"));
    QCOMPARE(hanOf(index.findHan("nguoi")), (QStringList{"人", "伱", "𠊛"}));
}

void LookupEngineTest::bundledDictionaryPutsTheUsualCharacterFirst_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("accepted");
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

void LookupEngineTest::bundledDictionaryPutsTheUsualCharacterFirst() {
    QFETCH(QString, typed);
    QFETCH(QStringList, accepted);
    QFETCH(int, within);
    store::DictionaryDb db(QStringLiteral(PELINART_BUNDLED_DICTIONARY),
                           secrets::BuiltinPassword::value());
    QVERIFY(db.openDictionary().ok);
    const IndexLoader::Loaded loaded = IndexLoader::load(db, {PELINART_BUNDLED_INDEX});
    QCOMPARE(loaded.file, QStringLiteral(PELINART_BUNDLED_INDEX));
    LookupEngine index(loaded.index);
    const QStringList found = hanOf(index.findHan(typed));
    const QStringList shown = found.mid(0, within);
    QVERIFY2(std::any_of(accepted.begin(), accepted.end(),
                         [&](const QString& c) { return shown.contains(c); }),
             qPrintable(typed + ": " + found.mid(0, 9).join(' ')));
}

void LookupEngineTest::pagesOfNine() {
    const auto found = index_.findHan("nám"); // six candidates
    QCOMPARE(found.pageCount(), 1);
    QCOMPARE(found.pageBegin(0), std::size_t(0));
    QCOMPARE(found.pageEnd(0), std::size_t(6));
    QCOMPARE(found.pageBegin(1), std::size_t(6)); // past the last: empty
    QCOMPARE(found.pageEnd(1), std::size_t(6));
    std::vector<store::DictEntry> many;
    TestDictionaryContent content;
    for (int i = 0; i < 19; ++i)
        content.entries.push_back({"ba", QString(QChar(0x4E00 + i)), ""});
    TestDictionary dictionary(content);
    store::DictionaryDb db(dictionary.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    LookupEngine engine(IndexLoader::compile(db, CompiledIndex::Content::Full).index);
    const auto ba = engine.findHan("ba");
    QCOMPARE(ba.pageCount(), 3);
    QCOMPARE(ba.pageEnd(1) - ba.pageBegin(1), std::size_t(9));
    QCOMPARE(ba.pageEnd(2) - ba.pageBegin(2), std::size_t(1));
}

void LookupEngineTest::indexFileUsedOnlyForTheDictionaryItWasMadeFrom() {
    QTemporaryDir dir;
    const QString file = dir.filePath("pelinart-index.dat");
    const std::string bytes = IndexLoader::compileBytes(*db_, CompiledIndex::Content::Full);
    QVERIFY(!bytes.empty());
    writeBytes(file, QByteArray::fromStdString(bytes));

    // Made from this very dictionary: read from the file, answers as compiled.
    IndexLoader::Loaded loaded = IndexLoader::load(*db_, {dir.filePath("missing"), file});
    QCOMPARE(loaded.file, file);
    LookupEngine fromFile(loaded.index);
    for (const QString& typed : typedTexts)
        QCOMPARE(hanOf(fromFile.findHan(typed)), hanOf(index_.findHan(typed)));

    // The input method's part of it does not serve the program.
    writeBytes(file, QByteArray::fromStdString(
                         IndexLoader::compileBytes(*db_, CompiledIndex::Content::Typing)));
    QVERIFY(IndexLoader::load(*db_, {file}).file.isEmpty());
    QCOMPARE(IndexLoader::load(*db_, {file}, CompiledIndex::Content::Typing).file, file);
    writeBytes(file, QByteArray::fromStdString(bytes));

    // Any change to the entries, whoever makes it, and the file no longer fits.
    QVERIFY(db_->insertEntry({"zzqa", "𠀋", ""}).ok);
    loaded = IndexLoader::load(*db_, {file});
    QVERIFY(loaded.file.isEmpty());
    QCOMPARE(hanOf(LookupEngine(loaded.index).findHan("zzqa")), QStringList{"𠀋"});
    QVERIFY(db_->deleteEntry("zzqa", "𠀋").ok);
    QVERIFY(IndexLoader::load(*db_, {file}).file.isEmpty()); // back as it was, yet changed twice

    // Another dictionary's index is not used either, even of the same entries.
    TestDictionary twin(fixtureContent());
    store::DictionaryDb other(twin.path(), TestDictionary::password());
    QVERIFY(other.openDictionary().ok);
    QVERIFY(IndexLoader::load(other, {file}).file.isEmpty());
}

void LookupEngineTest::damagedIndexFilesAreRefused_data() {
    QTest::addColumn<int>("cut");        // bytes kept, -1 for all
    QTest::addColumn<int>("flipAt");     // a byte changed, from the end when negative; 0 none
    QTest::addColumn<QString>("reason"); // part of what the refusal says
    QTest::newRow("empty") << 0 << 0 << "signature";
    QTest::newRow("header only") << 20 << 0 << "signature";
    QTest::newRow("cut short") << 400 << 0 << "sizes";
    QTest::newRow("one byte short") << -2 << 0 << "sizes";
    QTest::newRow("foreign signature") << -1 << 3 << "signature";
    QTest::newRow("a count changed") << -1 << 20 << "";
    QTest::newRow("an entry points away") << -1 << 63 << "outside";
}

void LookupEngineTest::damagedIndexFilesAreRefused() {
    QFETCH(int, cut);
    QFETCH(int, flipAt);
    QFETCH(QString, reason);
    QByteArray bytes =
        QByteArray::fromStdString(IndexLoader::compileBytes(*db_, CompiledIndex::Content::Full));
    if (cut == -2)
        bytes.chop(1);
    else if (cut >= 0)
        bytes.truncate(cut);
    if (flipAt > 0)
        bytes[flipAt] = char(bytes[flipAt] ^ 0x5a);
    std::string error;
    QVERIFY(!CompiledIndex::fromBytes(bytes.toStdString(), &error));
    QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());

    // The loader says so and compiles from the dictionary instead.
    QTemporaryDir dir;
    const QString file = dir.filePath("pelinart-index.dat");
    writeBytes(file, bytes);
    const IndexLoader::Loaded loaded = IndexLoader::load(*db_, {file});
    QVERIFY(loaded.file.isEmpty());
    QCOMPARE(hanOf(LookupEngine(loaded.index).findHan("nam")), hanOf(index_.findHan("nam")));
}

void LookupEngineTest::changedBytesAreSeen_data() {
    QTest::addColumn<QByteArray>("find"); // what is changed, its first occurrence
    QTest::addColumn<int>("at");          // the byte of it changed
    QTest::addColumn<int>("mask");        // and how
    // A character for another, a weight: the structure stays sound, and
    // without the checksum the look-up would offer the wrong characters.
    QTest::newRow("a character for another") << QByteArray("南") << 2 << 0x01;
    QTest::newRow("a meaning for another") << QByteArray("south") << 0 << 0x01;
    QTest::newRow("a weight") << QByteArray() << 8 * 4 << 0x10;
}

void LookupEngineTest::changedBytesAreSeen() {
    QFETCH(QByteArray, find);
    QFETCH(int, at);
    QFETCH(int, mask);
    QByteArray bytes =
        QByteArray::fromStdString(IndexLoader::compileBytes(*db_, CompiledIndex::Content::Full));
    // The text lies after the tables; a weight in the first entry's words.
    const qsizetype where = find.isEmpty() ? 8 + 12 * 4 : bytes.lastIndexOf(find);
    QVERIFY(where > 0);
    bytes[where + at] = char(bytes[where + at] ^ mask);
    std::string error;
    QVERIFY(!CompiledIndex::fromBytes(bytes.toStdString(), &error));
    QVERIFY2(QString::fromStdString(error).contains("checksum"), error.c_str());

    // Used nowhere: the loader compiles from the dictionary instead.
    QTemporaryDir dir;
    const QString file = dir.filePath("pelinart-index.dat");
    writeBytes(file, bytes);
    const IndexLoader::Loaded loaded = IndexLoader::load(*db_, {file});
    QVERIFY(loaded.file.isEmpty());
    for (const QString& typed : typedTexts)
        QCOMPARE(rowsOf(LookupEngine(loaded.index).findHan(typed)), rowsOf(index_.findHan(typed)));
}

void LookupEngineTest::textThatIsNotCleanIsRefused_data() {
    QTest::addColumn<QByteArray>("replace"); // a character's bytes in the text,
    QTest::addColumn<QByteArray>("with");    // bytes of the same length
    QTest::newRow("invalid UTF-8") << QByteArray("𠊛") << QByteArray("\xff\xfe\xfd\xfc");
    QTest::newRow("cut sequence") << QByteArray("𠊛")
                                  << QByteArray("\xf0\xa0\x8a"
                                                "a");
    QTest::newRow("encoded surrogate") << QByteArray("字") << QByteArray("\xed\xa0\x80");
    QTest::newRow("overlong") << QByteArray("字") << QByteArray("\xe0\x80\xaf");
    QTest::newRow("escape sequence") << QByteArray("𠊛") << QByteArray("\x1b]0;");
    QTest::newRow("NUL") << QByteArray("字") << QByteArray("a\0b", 3);
    QTest::newRow("C1 control") << QByteArray("和")
                                << QByteArray("\xc2\x9b"
                                              "a");
    QTest::newRow("invalid UTF-8 in a meaning")
        << QByteArray("harmony") << QByteArray("har\xffony");
}

void LookupEngineTest::textThatIsNotCleanIsRefused() {
    QFETCH(QByteArray, replace);
    QFETCH(QByteArray, with);
    QCOMPARE(with.size(), replace.size());
    QByteArray bytes =
        QByteArray::fromStdString(IndexLoader::compileBytes(*db_, CompiledIndex::Content::Full));
    const qsizetype where = bytes.lastIndexOf(replace);
    QVERIFY(where > 0);
    bytes.replace(where, replace.size(), with);
    std::string error;
    QVERIFY(!CompiledIndex::fromBytes(resealed(bytes.toStdString()), &error));
    QVERIFY2(QString::fromStdString(error).contains("clean") ||
                 QString::fromStdString(error).contains("table"),
             error.c_str());
}

void LookupEngineTest::rowsThatAreNotCleanTextAreLeftOut() {
    // Rows as another dictionary or the shared file may hold them: never
    // offered, never typed; a meaning stays as written (what shows it escapes
    // its control characters).
    const std::vector<lookup::IndexRow> rows = {
        {"nam", "南", "south\tern\x1b[2J", "", 5, ReadingKind::Unknown},
        {"nam", "\x1b]0;title\x07", "", "", 9, ReadingKind::Unknown},
        {"nam", "a\xff", "", "", 9, ReadingKind::Unknown},
        {"n\x01m", "男", "", "", 9, ReadingKind::Unknown},
        {"nam", std::string("\0", 1), "", "", 9, ReadingKind::Unknown},
    };
    for (const auto content : {CompiledIndex::Content::Full, CompiledIndex::Content::Typing}) {
        std::string error;
        auto index =
            CompiledIndex::fromBytes(CompiledIndex::compile(rows, {"t", 0}, content), &error);
        QVERIFY2(index, error.c_str());
        QCOMPARE(index->entryCount(), std::size_t(1));
        LookupEngine engine(std::move(index));
        QCOMPARE(hanOf(engine.findHan("nam")), QStringList{"南"});
        if (content == CompiledIndex::Content::Full)
            QCOMPARE(qText(engine.findHan("nam").at(0).meaning), QString("south\tern\x1b[2J"));
    }
}

void LookupEngineTest::everyProbeOfTheHashTableEnds_data() {
    QTest::addColumn<QString>("file"); // empty: this dictionary's index, its empty slots filled
    QTest::newRow("found by fuzzing") << QFINDTESTDATA("data/index-full-hash-table.dat");
    QTest::newRow("every empty slot names the first reading") << QString();
}

void LookupEngineTest::everyProbeOfTheHashTableEnds() {
    QFETCH(QString, file);
    std::string bytes;
    if (!file.isEmpty()) {
        // Written in the format before the checksum: brought to this one.
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        bytes = in.readAll().toStdString();
        const std::string current = IndexLoader::compileBytes(*db_, CompiledIndex::Content::Full);
        bytes.replace(0, 8, current.substr(0, 8));
        bytes.append(4, '\0');
    } else {
        bytes = IndexLoader::compileBytes(*db_, CompiledIndex::Content::Full);
        std::uint32_t header[12];
        std::memcpy(header, bytes.data() + 8, sizeof header);
        const std::size_t slotCount = header[11];
        const std::size_t hashAt = bytes.size() - 4 - header[8] - slotCount * 4;
        for (std::size_t i = 0; i < slotCount; ++i) {
            std::uint32_t slot;
            std::memcpy(&slot, bytes.data() + hashAt + i * 4, 4);
            if (slot == 0) {
                slot = 1;
                std::memcpy(bytes.data() + hashAt + i * 4, &slot, 4);
            }
        }
    }
    std::string error;
    const auto index = CompiledIndex::fromBytes(resealed(bytes), &error);
    QVERIFY(!index);
    QVERIFY2(QString::fromStdString(error).contains("hash"), error.c_str());
}

void LookupEngineTest::emptyIndex() {
    // No rows at all: every table empty, and a look-up finds nothing.
    std::string error;
    auto index = CompiledIndex::fromBytes(
        CompiledIndex::compile({}, {"t", 0}, CompiledIndex::Content::Full), &error);
    QVERIFY2(index, error.c_str());
    QCOMPARE(index->entryCount(), std::size_t(0));
    QVERIFY(!index->reading("nam"));
    QVERIFY(!index->toneless("nam"));
    QVERIFY(!index->character("南"));
}

void LookupEngineTest::bundledIndexFitsTheBundledDictionary() {
    // The program and pelinart-lookup read the index built with the bundled
    // dictionary instead of compiling their own at every start.
    store::DictionaryDb db(QStringLiteral(PELINART_BUNDLED_DICTIONARY),
                           secrets::BuiltinPassword::value(), store::Sharing::ReadOnly);
    QVERIFY(db.openDictionary().ok);
    const IndexLoader::Loaded loaded = IndexLoader::load(db, {PELINART_BUNDLED_INDEX});
    QCOMPARE(loaded.file, QStringLiteral(PELINART_BUNDLED_INDEX));
    const IndexLoader::Loaded compiled = IndexLoader::compile(db, CompiledIndex::Content::Full);
    QCOMPARE(loaded.index->rowCount(), compiled.index->rowCount());
    LookupEngine fromFile(loaded.index), fromDictionary(compiled.index);
    for (const QString typed : {"nam", "người", "nguoi", "hoà", "bây giờ", "chu"})
        QCOMPARE(rowsOf(fromFile.findHan(typed)), rowsOf(fromDictionary.findHan(typed)));
}

QTEST_GUILESS_MAIN(LookupEngineTest)
#include "test_lookupengine.moc"
