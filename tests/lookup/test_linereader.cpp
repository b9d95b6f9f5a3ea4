// Reading a line of characters: how the counted text reads a character
// decides where the dictionary lists its readings otherwise, the reading
// before decides between two counted ones; punctuation, other text and
// characters the dictionary does not hold are kept; a fixed character holds.
#include "lookup/indexloader.h"
#include "lookup/linereader.h"
#include "store/dictionarydb.h"
#include "tests/common/testdictionary.h"

#include <QtTest>

using lookup::LineReader;

namespace {

TestDictionaryContent content() {
    TestDictionaryContent c;
    c.entries = {{"niên", "年", "year"}, {"năm", "年", "year"},    {"nên", "年", "year"},
                 {"cố", "固", "firm"},   {"có", "固", "to have"},  {"kiên", "堅", "firm"},
                 {"tôi", "碎", "I"},     {"trăm", "𤾓", "hundred"}};
    c.weights = {{"niên", "年", 500}, {"năm", "年", 400},  {"nên", "年", 100}, {"cố", "固", 500},
                 {"có", "固", 300},   {"kiên", "堅", 100}, {"tôi", "碎", 100}, {"trăm", "𤾓", 100}};
    c.marks = {{"niên", "年", "sv"}, {"năm", "年", "nom"}, {"cố", "固", "sv"}, {"có", "固", "nom"}};
    return c;
}

// Text as a writer wrote it: 年 is "năm", 固 "có" but "cố" after "kiên".
const char* const counted = "trăm năm\t𤾓年\n"
                            "năm\t年\n"
                            "kiên cố\t堅固\n"
                            "kiên|cố\t堅固\n"
                            "kiên cố\t堅固\n"
                            "tôi có\t碎固\n"
                            "có\t固\n"
                            "có\t固\n";

} // namespace

class LineReaderTest : public QObject {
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
        model_ = lookup::ReadingModel::fromText(counted);
    }

    void readsTheLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("allFound");
        QTest::newRow("alone: as the text reads it") << "年"
                                                     << "năm" << true;
        QTest::newRow("a line") << "𤾓年"
                                << "trăm năm" << true;
        QTest::newRow("after kiên: cố") << "堅固"
                                        << "kiên cố" << true;
        QTest::newRow("after tôi: có") << "碎固"
                                       << "tôi có" << true;
        QTest::newRow("full-width marks as quốc ngữ writes them") << "𤾓年，碎固。"
                                                                  << "trăm năm, tôi có." << true;
        QTest::newRow("quotation marks against their words") << "「年」"
                                                             << "“năm”" << true;
        QTest::newRow("spaces and other text kept apart") << " abc  年 2 "
                                                          << "abc năm 2" << true;
        QTest::newRow("a character not held stays as it is") << "𤾓丂年"
                                                             << "trăm 丂 năm" << false;
    }
    void readsTheLine() {
        QFETCH(QString, text);
        QFETCH(QString, reading);
        QFETCH(bool, allFound);
        const LineReader::Line line = LineReader(engine_, model_.get()).read(text);
        QCOMPARE(line.reading, reading);
        QCOMPARE(line.allFound, allFound);
        // Where each character's reading stands in the line's reading.
        for (const LineReader::Token& token : line.tokens) {
            if (token.character && !token.readings.empty())
                QCOMPARE(line.reading.mid(token.readingStart, token.readingLength),
                         lookup::qText(engine_.index()->entry(token.readings.front()).reading));
        }
    }

    // Every reading of a character stays listed, ordered for the line; without
    // counted text, as the dictionary lists them (the Sino-Vietnamese first).
    void readingsOrderedForTheLine() {
        const LineReader::Line line = LineReader(engine_, model_.get()).read("堅固");
        QCOMPARE(readingsOf(line.tokens[1].readings), (QStringList{"cố", "có"}));
        QCOMPARE(readingsOf(LineReader(engine_, model_.get()).read("年").tokens[0].readings),
                 (QStringList{"năm", "niên", "nên"}));
        QCOMPARE(readingsOf(LineReader(engine_, nullptr).read("年").tokens[0].readings),
                 (QStringList{"niên", "năm", "nên"}));
        QCOMPARE(LineReader(engine_, nullptr).read("𤾓年").reading, QString("trăm niên"));
    }

    // A reading the user fixed holds, and the rest is read around it.
    void aFixedReadingHolds() {
        const LineReader reader(engine_, model_.get());
        const LineReader::Line before = reader.read("堅固");
        const std::uint32_t have = before.tokens[1].readings[1];
        const LineReader::Line fixed = reader.read("堅固", {{1, have}});
        QCOMPARE(fixed.reading, QString("kiên có"));
        QVERIFY(fixed.tokens[1].pinned);
        // A pin of a reading the character does not have changes nothing.
        QCOMPARE(reader.read("碎固", {{1, before.tokens[0].readings[0]}}).reading,
                 QString("tôi có"));
    }

private:
    QStringList readingsOf(const std::vector<std::uint32_t>& entries) const {
        QStringList out;
        for (const std::uint32_t n : entries)
            out << lookup::qText(engine_.index()->entry(n).reading);
        return out;
    }

    std::unique_ptr<TestDictionary> dictionary_;
    std::unique_ptr<store::DictionaryDb> db_;
    lookup::LookupEngine engine_;
    std::unique_ptr<const lookup::ReadingModel> model_;
};

QTEST_GUILESS_MAIN(LineReaderTest)
#include "test_linereader.moc"
