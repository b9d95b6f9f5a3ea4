// Whole lines: the context of counted lines decides between the characters
// of a syllable where the engine's order alone would not; toneless lines,
// syllables that find nothing and punctuation; a single syllable converts
// exactly as it looks up alone.
#include "lookup/indexloader.h"
#include "lookup/lineconverter.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"

#include <QtTest>

using lookup::LineConverter;

namespace {

TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = {{"nam", "南", ""},  {"nam", "男", ""},  {"phương", "方", ""},
                 {"nữ", "女", ""},   {"nữ", "汝", ""},   {"con", "昆", ""},
                 {"trai", "𤳆", ""}, {"trai", "齋", ""}, {"thế", "世", ""},
                 {"thế", "勢", ""},  {"giới", "界", ""}, {"trai nữ", "𤳆女", ""}};
    c.weights = {{"nam", "南", 500}, {"nam", "男", 400}, {"phương", "方", 300}, {"nữ", "汝", 350},
                 {"nữ", "女", 300},  {"con", "昆", 100}, {"trai", "齋", 200},   {"trai", "𤳆", 100},
                 {"thế", "勢", 300}, {"thế", "世", 200}, {"giới", "界", 100}};
    return c;
}

// Lines as the writer wrote them: 男 before 女 in "nam nữ", 南 after 方.
const char* const counted = "phương nam\t方南\n"
                            "phương nam\t方南\n"
                            "nam|nữ\t男女\n"
                            "nam|nữ\t男女\n"
                            "nam|nữ\t男女\n"
                            "con trai\t昆𤳆\n"
                            "thế giới\t世界\n";

} // namespace

class LineConverterTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dictionary_ = std::make_unique<TestDictionary>(content());
        QVERIFY(dictionary_->ok());
        db_ =
            std::make_unique<store::DictionaryDb>(dictionary_->path(), TestDictionary::password());
        QVERIFY(db_->openDictionary().ok);
        engine_.setIndex(lookup::IndexLoader::load(*db_, {}).index);
        QVERIFY(engine_.index());
        model_ = lookup::ContextModel::fromText(counted);
    }

    void contextDecides_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("converted");
        QTest::addColumn<bool>("allFound");
        QTest::newRow("alone: the engine's order") << "nam"
                                                   << "南" << true;
        QTest::newRow("after 方: 南") << "phương nam"
                                      << "方南" << true;
        QTest::newRow("before 女: 男, and 女 over the heavier 汝") << "nam nữ"
                                                                   << "男女" << true;
        QTest::newRow("a word over its single characters") << "con trai"
                                                           << "昆𤳆" << true;
        QTest::newRow("thế giới") << "thế giới"
                                  << "世界" << true;
        QTest::newRow("toneless") << "phuong nam"
                                  << "方南" << true;
        QTest::newRow("punctuation breaks the context") << "nam, nữ."
                                                        << "南,汝." << true;
        QTest::newRow("digits are kept") << "nam 2 nữ"
                                         << "南2汝" << true;
        QTest::newRow("a syllable that finds nothing") << "zzz nam nữ"
                                                       << "zzz 男女" << false;
        QTest::newRow("it breaks the context") << "nam zzz nữ"
                                               << "南 zzz 汝" << false;
        QTest::newRow("two that find nothing: one space between") << "nam xyzq bcdz nam"
                                                                  << "南 xyzq bcdz 南" << false;
        QTest::newRow("two that find nothing first") << "xyzq bcdz nam"
                                                     << "xyzq bcdz 南" << false;
        QTest::newRow("nothing found at the end") << "nam nữ xyzq"
                                                  << "男女 xyzq" << false;
        QTest::newRow("upper case and other tone placement") << "Nam Nữ"
                                                             << "男女" << true;
    }
    void contextDecides() {
        QFETCH(QString, line);
        QFETCH(QString, converted);
        QFETCH(bool, allFound);
        LineConverter converter(engine_, model_.get());
        const LineConverter::Line got = converter.convert(line);
        QCOMPARE(got.converted, converted);
        QCOMPARE(got.allFound, allFound);
    }

    // Each syllable's candidates ordered for the line, the line's first; a
    // single syllable's exactly as it looks up alone; no model: each alone.
    void candidatesOrderedForTheLine() {
        LineConverter converter(engine_, model_.get());
        const LineConverter::Line line = converter.convert("nam nữ");
        QCOMPARE(line.tokens.size(), std::size_t(2));
        QCOMPARE(hanOf(line.tokens[0].candidates), (QStringList{"男", "南"}));
        QCOMPARE(hanOf(line.tokens[1].candidates), (QStringList{"女", "汝"}));
        std::vector<std::uint32_t> alone;
        const auto found = engine_.findHan("nữ");
        for (std::size_t i = 0; i < found.size(); ++i)
            alone.push_back(found.number(i));
        QCOMPARE(converter.convert("nữ").tokens[0].candidates, alone);
        LineConverter withoutContext(engine_, nullptr);
        QCOMPARE(withoutContext.convert("nam nữ").converted, QString("南汝"));
    }

    // A syllable fixed by the user stays as fixed, and the rest of the line is
    // decoded again around it: with 南 for nam, nữ is no longer 女.
    void pinnedSyllableLeadsTheRest() {
        LineConverter converter(engine_, model_.get());
        const LineConverter::Line before = converter.convert("nam nữ");
        const std::uint32_t south = before.tokens[0].candidates.at(1);
        QCOMPARE(lookup::qText(engine_.index()->han(south)), QString("南"));
        const LineConverter::Line after = converter.convert("nam nữ", {{0, south}});
        QCOMPARE(after.converted, QString("南汝"));
        QCOMPARE(hanOf(after.tokens[0].candidates), (QStringList{"南", "男"}));
        QVERIFY(after.tokens[0].pinned);
        // A pin of a character the syllable does not have changes nothing.
        QCOMPARE(converter.convert("nam nữ", {{1, south}}).converted, QString("男女"));
    }

    // What the user picked leads a syllable's prior: a pick without
    // context against it carries the line.
    void picksLeadWhereContextIsSilent() {
        engine_.setLearned("trai", "齋", 2, 100);
        LineConverter converter(engine_, model_.get());
        QCOMPARE(converter.convert("nữ trai").converted, QString("汝齋"));
        // Each candidate keeps its own count of picks, whatever its place:
        // here the line puts the one picked second.
        engine_.setLearned("trai", "𤳆", 1, 50);
        const LineConverter::Line line = converter.convert("con trai");
        QCOMPARE(line.converted, QString("昆𤳆"));
        const LineConverter::Token& trai = line.tokens[1];
        QCOMPARE(trai.learned.size(), trai.candidates.size());
        QCOMPARE(hanOf(trai.candidates), QStringList({"𤳆", "齋"}));
        QCOMPARE(trai.learned, std::vector<int>({1, 2}));
        engine_.forgetAll();
    }

    // A word of the dictionary (the user's own, say) holds its syllables
    // together against their heavier characters, inside a longer line too.
    void wordsHoldTogether_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("converted");
        QTest::newRow("the word") << "trai nữ"
                                  << "𤳆女";
        QTest::newRow("in a line") << "con trai nữ"
                                   << "昆𤳆女";
        QTest::newRow("toneless") << "trai nu"
                                  << "𤳆女";
        QTest::newRow("split by a mark: the heavier") << "trai, nữ"
                                                      << "齋,汝";
        QTest::newRow("alone: the heavier") << "nữ trai"
                                            << "汝齋";
    }
    // With the model of context and without one, nothing learned either way.
    void wordsHoldTogether() {
        QFETCH(QString, line);
        QFETCH(QString, converted);
        QVERIFY(!engine_.hasLearned());
        QCOMPARE(LineConverter(engine_, model_.get()).convert(line).converted, converted);
        QCOMPARE(LineConverter(engine_, nullptr).convert(line).converted, converted);
    }

    // A pair the user wrote comes first together against the counted lines,
    // the pair written last first; forgotten, the context decides again.
    // Pairs are learned under the dictionary's spelling of both syllables,
    // whatever was typed.
    // A file of random pairs under the size cap held more than a gigabyte
    // in memory: the model holds so many pairs and characters at most, and
    // what it read up to there still counts. Lines that are not clean text,
    // or far too long, are skipped.
    void theModelIsBoundedByWhatItHolds() {
        std::string text = counted;
        // Every pair of 600 characters: 360,000 pairs, a line each.
        for (char32_t a = 0x4E00; a < 0x4E00 + 600; ++a) {
            for (char32_t b = 0x4E00; b < 0x4E00 + 600; ++b) {
                const char32_t pair[] = {a, b};
                text += "x x\t" + QString::fromUcs4(pair, 2).toStdString() + "\n";
            }
        }
        const auto model = lookup::ContextModel::fromText(text);
        QVERIFY(model->isCut());
        QVERIFY(model->pairs() <= lookup::ContextModel::maxPairs);
        QVERIFY(model->pairs() > lookup::ContextModel::maxPairs - 600);
        QCOMPARE(model->pairCount("方", "南"), 2);
        QCOMPARE(model->followed("男"), 3);

        // Characters alone, a line each.
        std::string many;
        for (char32_t c = 0x20000; c < 0x20000 + lookup::ContextModel::maxCharacters + 10; ++c)
            many += "x\t" + QString::fromUcs4(&c, 1).toStdString() + "\n";
        const auto characters = lookup::ContextModel::fromText(many);
        QVERIFY(characters->isCut());
        QCOMPARE(characters->characterCount(), lookup::ContextModel::maxCharacters);

        const std::string junk = std::string("x\t\xff\xfe\nx\t\x1b[2J\nx\t") +
                                 std::string(lookup::ContextModel::maxLineBytes + 3, 'a') + "\n" +
                                 counted;
        const auto skipped = lookup::ContextModel::fromText(junk);
        QVERIFY(!skipped->isCut());
        QCOMPARE(skipped->characterCount(), model_->characterCount());
        QCOMPARE(skipped->pairs(), model_->pairs());
    }

    void learnedPairsComeFirstTogether() {
        LineConverter converter(engine_, model_.get());
        const LineConverter::Line before = converter.convert("con trai nam nữ");
        QCOMPARE(before.converted, QString("昆𤳆男女"));
        const std::vector<LineConverter::Pair> pairs =
            LineConverter::pairsOf(before, *engine_.index());
        QCOMPARE(pairs.size(), std::size_t(3));
        QCOMPARE(pairs[2].reading, QString("nam nữ"));
        QCOMPARE(pairs[2].han, QString("男女"));
        // Nothing pairs across a mark or a syllable that finds nothing.
        QCOMPARE(
            LineConverter::pairsOf(converter.convert("nam, nữ xyz nam"), *engine_.index()).size(),
            std::size_t(0));

        engine_.setLearned("nam nữ", "南汝", 1, 100);
        QCOMPARE(converter.convert("nam nu").converted, QString("南汝"));
        QCOMPARE(converter.convert("phương nam nữ").converted, QString("方南汝"));
        engine_.setLearned("nam nữ", "男女", 1, 200);
        QCOMPARE(converter.convert("nam nữ").converted, QString("男女"));
        engine_.setLearned("nam nữ", "南汝", 2, 300);
        QCOMPARE(converter.convert("nam nữ").converted, QString("南汝"));
        // Without a model of context too.
        QCOMPARE(LineConverter(engine_, nullptr).convert("nam nữ").converted, QString("南汝"));
        engine_.forget("nam nữ", "南汝");
        engine_.forget("nam nữ", "男女");
        QCOMPARE(converter.convert("nam nữ").converted, QString("男女"));
        // A fixed syllable holds against a learned pair.
        engine_.setLearned("nam nữ", "南汝", 1, 100);
        const std::uint32_t man = before.tokens[2].candidates.front();
        QCOMPARE(converter.convert("nam nữ", {{0, man}}).converted, QString("男女"));
        engine_.forgetAll();
    }

private:
    QStringList hanOf(const std::vector<std::uint32_t>& entries) const {
        QStringList out;
        for (const std::uint32_t n : entries)
            out << lookup::qText(engine_.index()->han(n));
        return out;
    }

    std::unique_ptr<TestDictionary> dictionary_;
    std::unique_ptr<store::DictionaryDb> db_;
    lookup::LookupEngine engine_;
    std::unique_ptr<const lookup::ContextModel> model_;
};

QTEST_GUILESS_MAIN(LineConverterTest)
#include "test_lineconverter.moc"
