// The input method's key handling without fcitx5: key sequences in, committed
// text, preedit and candidates out; the data file; the picks and their file.
// Whole phrases are typed over the data and the counted lines the build
// installs for the input method.
#include "ime/choicewriter.h"
#include "ime/imedatapath.h"
#include "ime/inputsession.h"
#include "ime/pickmemory.h"
#include "lookup/contextmodel.h"
#include "lookup/lineconverter.h"
#include "lookup/readinglookup.h"
#include "tests/ime/imedatafile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using ime::ImeDataPath;
using ime::InputSession;
using ime::KeyPress;
using Name = ime::KeyPress::Name;

namespace {

const QStringList baCharacters{u"巴"_qs, u"把"_qs, u"爸"_qs, u"波"_qs, u"吧"_qs, u"疤"_qs,
                               u"芭"_qs, u"笆"_qs, u"靶"_qs, u"罷"_qs, u"霸"_qs, u"琶"_qs};

// Keys as written in the tables: letters and punctuation as themselves, named
// keys in angle brackets (<space> <enter> <shift-enter> <esc> <bs> <pgup>
// <pgdn> <left> <right> <ctrl-x>); a space is <space> too.
std::vector<KeyPress> parseKeys(const QString& keys) {
    std::vector<KeyPress> presses;
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == u'<' && keys.indexOf(u'>', i) > i + 1) {
            const int end = keys.indexOf(u'>', i);
            const QString name = keys.mid(i + 1, end - i - 1);
            i = end;
            if (name.startsWith(u"ctrl-"_qs)) {
                KeyPress press = KeyPress::of(name.back().unicode());
                press.withCommand = true;
                presses.push_back(press);
                continue;
            }
            if (name == u"shift-enter"_qs) {
                KeyPress press = KeyPress::named(Name::Enter);
                press.withShift = true;
                presses.push_back(press);
                continue;
            }
            static const QMap<QString, Name> names{
                {u"space"_qs, Name::Space}, {u"enter"_qs, Name::Enter},
                {u"esc"_qs, Name::Escape},  {u"bs"_qs, Name::Backspace},
                {u"pgup"_qs, Name::PageUp}, {u"pgdn"_qs, Name::PageDown},
                {u"left"_qs, Name::Left},   {u"right"_qs, Name::Right}};
            presses.push_back(KeyPress::named(names.value(name, Name::Other)));
            continue;
        }
        if (keys[i] == u' ') {
            presses.push_back(KeyPress::named(Name::Space));
            continue;
        }
        presses.push_back(KeyPress::of(keys[i].unicode()));
    }
    return presses;
}

QStringList toList(const std::vector<std::string_view>& views) {
    QStringList list;
    for (std::string_view v : views)
        list << QString::fromUtf8(v.data(), qsizetype(v.size()));
    return list;
}

// What the keys commit, all told; passed counts the keys that went on to the program.
QString type(InputSession& session, const QString& keys, int* passed = nullptr) {
    QString text;
    for (const KeyPress& key : parseKeys(keys)) {
        const ime::KeyOutcome outcome = session.press(key);
        if (!outcome.handled && passed)
            ++*passed;
        text += QString::fromStdString(outcome.commit);
    }
    return text;
}

QString preeditOf(const InputSession& session) {
    return QString::fromStdString(session.preedit());
}

// Where the build puts the input method's data: its typing index and the counted lines.
const std::string buildShare = PELINART_BUILD_DIR "/share";

} // namespace

class TestInputSession : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    lookup::LookupEngine engine_;
    lookup::LookupEngine bundled_; // the data the build makes from the bundled dictionary
    std::shared_ptr<const lookup::ContextModel> context_;

    QString dataPath() const { return dir_.filePath(u"pelinart/pelinart-ime.dat"_qs); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir().mkpath(dir_.filePath(u"pelinart"_qs)));
        ImeDataFile file;
        file.add(u"nam"_qs, {u"南"_qs, u"男"_qs, u"喃"_qs, u"楠"_qs, u"枏"_qs});
        file.add(u"người"_qs, {u"𠊛"_qs, u"人"_qs});
        file.add(u"việt"_qs, {u"越"_qs});
        file.add(u"hòa"_qs, {u"和"_qs}); // the other tone placement than Telex gives
        file.add(u"ba"_qs, baCharacters);
        QString error;
        QVERIFY2(file.write(dataPath(), &error), qPrintable(error));
        std::string why;
        engine_.setIndex(lookup::CompiledIndex::readFile(dataPath().toStdString(), &why));
        QVERIFY2(engine_.index(), why.c_str());
        QCOMPARE(engine_.index()->readingCount(), std::size_t(5));

        // Found where the input method finds them, under the data folders.
        const std::string index = ImeDataPath::findIn({buildShare});
        const std::string lines = ImeDataPath::findIn({buildShare}, lookup::ContextModel::fileName);
        QVERIFY2(!index.empty() && !lines.empty(), buildShare.c_str());
        bundled_.setIndex(lookup::CompiledIndex::readFile(index, &why));
        QVERIFY2(bundled_.index(), why.c_str());
        context_ = lookup::ContextModel::readFile(lines, &why);
        QVERIFY2(context_, why.c_str());
    }
    void cleanup() {
        engine_.forgetAll();
        bundled_.forgetAll();
    }

    // A line typed syllable by syllable; the characters as the counted
    // lines weigh them ("thế giới" is 世界 where 勢 comes first alone).
    void phraseKeys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<int>("passedOn");

        QTest::newRow("space separates, the line converts")
            << u"thees giowis"_qs << u""_qs << u"世界"_qs << 0;
        QTest::newRow("four syllables")
            << u"gias trij gia ddinhf"_qs << u""_qs << u"價值家庭"_qs << 0;
        QTest::newRow("enter commits the characters")
            << u"coong ty<enter>"_qs << u"公司"_qs << u""_qs << 0;
        QTest::newRow("shift+enter commits the letters")
            << u"gias trij gia ddinhf<shift-enter>"_qs << u"giá trị gia đình"_qs << u""_qs << 0;
        QTest::newRow("escape drops the line") << u"coong ty<esc>"_qs << u""_qs << u""_qs << 0;
        QTest::newRow("punctuation commits the line, then itself")
            << u"suwr dungj."_qs << u"使用."_qs << u""_qs << 0;
        QTest::newRow("punctuation after a space")
            << u"suwr dungj ,"_qs << u"使用,"_qs << u""_qs << 0;
        // It breaks the context: each side converts alone.
        QTest::newRow("a syllable that finds nothing stays as its letters")
            << u"coong qqq ty"_qs << u""_qs << u"工 qqq 司"_qs << 0;
        QTest::newRow("letters that find nothing are committed as letters")
            << u"coong qqq ty<enter>"_qs << u"工 qqq 司"_qs << u""_qs << 0;
        // The focused syllable is the last: its second candidate for the
        // line, and the syllable before decoded again around it.
        QTest::newRow("a digit fixes the focused syllable")
            << u"thees giowis2"_qs << u""_qs << u"勢戒"_qs << 0;
        QTest::newRow("a digit after the focus moved")
            << u"gias trij gia ddinhf<left>2"_qs << u""_qs << u"價值加亭"_qs << 0;
        QTest::newRow("the fixed syllable is committed")
            << u"gias trij gia ddinhf<left>2<enter>"_qs << u"價值加亭"_qs << u""_qs << 0;
        QTest::newRow("the focus goes no further than the line")
            << u"gia ddinhf<left><left><left><right><right><right>2"_qs << u""_qs << u"家亭"_qs
            << 0;
        QTest::newRow("typing on after a pick")
            << u"gia<right>2 ddinhf<enter>"_qs << u"加亭"_qs << u""_qs << 0;
        QTest::newRow("a syllable typed again is no longer fixed")
            << u"gia2<bs>a ddinhf"_qs << u""_qs << u"家庭"_qs << 0;
        QTest::newRow("an empty slot") << u"suwr dungj9"_qs << u""_qs << u"使用"_qs << 0;
        QTest::newRow("zero") << u"suwr dungj0"_qs << u""_qs << u"使用"_qs << 0;
        QTest::newRow("backspace edits the last syllable")
            << u"coong tyy<bs><enter>"_qs << u"公司"_qs << u""_qs << 0;
        QTest::newRow("backspace goes back into the syllable before")
            << u"coong <bs><bs>g ty<enter>"_qs << u"公司"_qs << u""_qs << 0;
        QTest::newRow("backspace empties the line, then passes")
            << u"ty<bs><bs><bs>"_qs << u""_qs << u""_qs << 1;
        QTest::newRow("spaces in a row are one") << u"coong   ty"_qs << u""_qs << u"公司"_qs << 0;
        QTest::newRow("no line: space and digits pass") << u"<space>12"_qs << u""_qs << u""_qs << 3;
        QTest::newRow("ctrl passes, the line stays")
            << u"coong ty<ctrl-c>"_qs << u""_qs << u"公司"_qs << 1;
    }
    void phraseKeys() {
        QFETCH(QString, keys);
        QFETCH(QString, committed);
        QFETCH(QString, preedit);
        QFETCH(int, passedOn);
        InputSession session(&bundled_);
        session.setConvertPhrases(true);
        session.setContextModel(context_);
        int passed = 0;
        QCOMPARE(type(session, keys, &passed), committed);
        QCOMPARE(preeditOf(session), preedit);
        QCOMPARE(passed, passedOn);
    }

    // The focused syllable's candidates are its own in the converted line,
    // in the line's order; Left and Right move the focus, the candidates follow.
    void phraseFocus() {
        InputSession session(&bundled_);
        session.setConvertPhrases(true);
        session.setContextModel(context_);
        type(session, u"gias trij gia ddinhf"_qs);
        lookup::LineConverter converter(bundled_, context_.get());
        const lookup::LineConverter::Line line = converter.convert(u"giá trị gia đình"_qs);
        QCOMPARE(line.tokens.size(), std::size_t(4));
        const auto expected = [&](std::size_t syllable) {
            QStringList page;
            const auto& candidates = line.tokens[syllable].candidates;
            for (std::size_t i = 0; i < candidates.size() && i < InputSession::pageSize; ++i)
                page << lookup::qText(bundled_.index()->han(candidates[i]));
            return page;
        };
        QCOMPARE(session.focus(), std::size_t(3));
        QCOMPARE(toList(session.pageCandidates()), expected(3));
        QCOMPARE(toList(session.pageCandidates()).front(), u"庭"_qs);
        QCOMPARE(QString::fromStdString(session.focusedLetters()), u"đình"_qs);
        type(session, u"<left>"_qs);
        QCOMPARE(session.focus(), std::size_t(2));
        QCOMPARE(toList(session.pageCandidates()), expected(2));
        type(session, u"<left><left><left>"_qs);
        QCOMPARE(session.focus(), std::size_t(0));
        QCOMPARE(toList(session.pageCandidates()), expected(0));
        QCOMPARE(QString::fromStdString(session.focusedLetters()), u"giá"_qs);
        // Where the focused syllable's characters are in the preedit (UTF-8).
        QCOMPARE(session.focusBegin(), std::size_t(0));
        QCOMPARE(session.focusEnd(), std::string("價").size());
        type(session, u"<right>"_qs);
        QCOMPARE(session.focus(), std::size_t(1));
        QCOMPARE(toList(session.pageCandidates()).front(), u"值"_qs);
        QCOMPARE(session.focusBegin(), std::string("價").size());
        // Backspace and letters work at the end of the line, and the focus goes there.
        type(session, u"<bs>"_qs);
        QCOMPARE(session.focus(), std::size_t(3));
        QCOMPARE(QString::fromStdString(session.focusedLetters()), u"đìn"_qs);
        type(session, u"<left><left>h"_qs);
        QCOMPARE(session.focus(), std::size_t(3));
        QCOMPARE(QString::fromStdString(session.focusedLetters()), u"đình"_qs);
        // Space: the focus stays on the syllable just ended, its candidates shown.
        type(session, u" "_qs);
        QCOMPARE(session.focus(), std::size_t(3));
        QCOMPARE(toList(session.pageCandidates()), expected(3));
        QCOMPARE(session.syllables().size(), std::size_t(5));
        QVERIFY(session.syllables().back().isEmpty());
    }

    // A digit is a pick to learn, under the reading its character was found under.
    void phrasePickIsLearned() {
        InputSession session(&bundled_);
        session.setConvertPhrases(true);
        session.setContextModel(context_);
        QString heardReading, heardCharacter;
        session.setPickListener([&](std::string_view reading, std::string_view character) {
            heardReading = lookup::qText(reading);
            heardCharacter = lookup::qText(character);
        });
        type(session, u"gia ddinhf<left>2"_qs);
        // Learned once the line is committed: dropped, nothing is.
        QVERIFY(heardReading.isEmpty());
        QCOMPARE(toList(session.pageCandidates()).front(), u"加"_qs);
        QCOMPARE(type(session, u"<enter>"_qs), u"加亭"_qs);
        // As written together, under both syllables' readings.
        QCOMPARE(heardReading, u"gia đình"_qs);
        QCOMPARE(heardCharacter, u"加亭"_qs);
        heardReading.clear();
        type(session, u"gia ddinhf<left>2<esc>"_qs);
        QVERIFY(heardReading.isEmpty());
        // Learned, the pair comes first together next time.
        bundled_.setLearned(u"gia đình"_qs, u"加亭"_qs, 1, 100);
        type(session, u"gia ddinhf"_qs);
        QCOMPARE(preeditOf(session), u"加亭"_qs);
        session.reset();
        bundled_.forgetAll();
        type(session, u"gia ddinhf"_qs);
        QCOMPARE(preeditOf(session), u"家庭"_qs);
        session.reset();
    }

    // The index replaced while a line is typed (the program wrote the user's
    // entries): the fixed syllable keeps its character, found again there.
    void phraseKeepsFixedInNewIndex() {
        InputSession session(&bundled_);
        session.setConvertPhrases(true);
        session.setContextModel(context_);
        type(session, u"gia ddinhf<left>2"_qs);
        QCOMPARE(preeditOf(session), u"加亭"_qs);
        const std::shared_ptr<const lookup::CompiledIndex> before = bundled_.sharedIndex();
        std::string why;
        bundled_.setIndex(lookup::CompiledIndex::readFile(ImeDataPath::findIn({buildShare}), &why));
        QVERIFY2(bundled_.index() && bundled_.index() != before.get(), why.c_str());
        session.refresh();
        QCOMPARE(preeditOf(session), u"加亭"_qs);
        QCOMPARE(type(session, u"<enter>"_qs), u"加亭"_qs);
    }

    // Without the counted lines each syllable converts alone, but for the
    // dictionary's words, which hold together.
    void phraseWithoutContext() {
        InputSession session(&bundled_);
        session.setConvertPhrases(true);
        QCOMPARE(type(session, u"thees giowis"_qs), u""_qs);
        QCOMPARE(preeditOf(session), u"世界"_qs);
        QCOMPARE(type(session, u"<esc>nam nwx"_qs), u""_qs);
        QCOMPARE(preeditOf(session), u"南女"_qs);
        // They come while the line is typed: converted again with them.
        session.setContextModel(context_);
        QCOMPARE(preeditOf(session), u"男女"_qs);
        QCOMPARE(type(session, u"<enter>"_qs), u"男女"_qs);
    }

    // The option off: a syllable at a time, Space commits the first as before;
    // turned on or off, what is being typed is dropped.
    void phraseOptionOff() {
        InputSession session(&bundled_);
        session.setContextModel(context_);
        QCOMPARE(type(session, u"coong<space>"_qs), u"工"_qs);
        QCOMPARE(type(session, u"thees gioiws<space>"_qs), u"勢界"_qs);
        type(session, u"coong"_qs);
        session.setConvertPhrases(true);
        QVERIFY(!session.composing());
        type(session, u"coong ty"_qs);
        QCOMPARE(preeditOf(session), u"公司"_qs);
        session.setConvertPhrases(false);
        QVERIFY(!session.composing());
        QCOMPARE(type(session, u"ty<space>"_qs), u"司"_qs);
    }

    // A line holds 64 syllables and 400 characters; letters beyond are taken
    // and add nothing.
    void phraseLimits_data() {
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("64 syllables") << u"ba"_qs << 100 << 64;
        QTest::newRow("400 characters") << u"nghieeng"_qs << 60 << 50; // nghiêng: 7 and a space
    }
    void phraseLimits() {
        QFETCH(QString, syllable);
        QFETCH(int, typed);
        QFETCH(int, kept);
        InputSession session(&bundled_);
        session.setConvertPhrases(true);
        session.setContextModel(context_);
        QString keys;
        for (int i = 0; i < typed; ++i)
            keys += syllable + u' ';
        int passed = 0;
        QCOMPARE(type(session, keys, &passed), u""_qs);
        QCOMPARE(passed, 0);
        QCOMPARE(session.syllables().size(),
                 std::size_t(kept) + 1); // and the empty one after Space
        const QString letters = type(session, u"<shift-enter>"_qs);
        QCOMPARE(letters.split(u' ').size(), kept);
        QVERIFY(letters.size() <= lookup::LineConverter::maxCharacters);
    }
    // One syllable is a reading as long as the reading box takes, no longer.
    void phraseLongSyllable() {
        InputSession session(&bundled_);
        session.setConvertPhrases(true);
        session.setContextModel(context_);
        type(session, QString(500, u'x'));
        QCOMPARE(session.syllables(),
                 std::vector<QString>{QString(lookup::maxReadingLength, u'x')});
        QVERIFY(session.nothingFound());
        QCOMPARE(type(session, u"<enter>"_qs), QString(lookup::maxReadingLength, u'x'));
    }

    void keys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<bool>("nothingFound");
        QTest::addColumn<int>("passedOn");

        QTest::newRow("digit picks") << u"nam1"_qs << u"南"_qs << u""_qs << false << 0;
        QTest::newRow("third slot") << u"nam3"_qs << u"喃"_qs << u""_qs << false << 0;
        QTest::newRow("space picks slot 1") << u"nam<space>"_qs << u"南"_qs << u""_qs << false << 0;
        QTest::newRow("telex preedit") << u"ngwowif"_qs << u""_qs << u"người"_qs << false << 0;
        QTest::newRow("beyond the BMP") << u"ngwowif1"_qs << u"𠊛"_qs << u""_qs << false << 0;
        QTest::newRow("enter commits letters")
            << u"vieetj<enter>"_qs << u"việt"_qs << u""_qs << false << 0;
        QTest::newRow("escape drops") << u"nam<esc>"_qs << u""_qs << u""_qs << false << 0;
        QTest::newRow("backspace edits") << u"namm<bs>1"_qs << u"南"_qs << u""_qs << false << 0;
        QTest::newRow("backspace to nothing")
            << u"n<bs><space>"_qs << u""_qs << u""_qs << false << 1;
        QTest::newRow("nothing found") << u"xyz"_qs << u""_qs << u"xyz"_qs << true << 0;
        QTest::newRow("space commits nothing")
            << u"xyz<space>"_qs << u""_qs << u"xyz"_qs << true << 0;
        QTest::newRow("punctuation after slot 1")
            << u"nam,"_qs << u"南,"_qs << u""_qs << false << 0;
        QTest::newRow("punctuation, nothing found")
            << u"xyz."_qs << u"xyz."_qs << u""_qs << false << 0;
        QTest::newRow("= turns the page") << u"ba=1"_qs << u"罷"_qs << u""_qs << false << 0;
        QTest::newRow("page down") << u"ba<pgdn>2"_qs << u"霸"_qs << u""_qs << false << 0;
        QTest::newRow("- turns back") << u"ba=-1"_qs << u"巴"_qs << u""_qs << false << 0;
        QTest::newRow("page up") << u"ba<pgdn><pgup>9"_qs << u"靶"_qs << u""_qs << false << 0;
        QTest::newRow("no page past the last") << u"ba==3"_qs << u"琶"_qs << u""_qs << false << 0;
        QTest::newRow("empty slot") << u"nam9"_qs << u""_qs << u"nam"_qs << false << 0;
        QTest::newRow("zero") << u"nam0"_qs << u""_qs << u"nam"_qs << false << 0;
        QTest::newRow("other tone placement") << u"hoaf1"_qs << u"和"_qs << u""_qs << false << 0;
        QTest::newRow("capitals") << u"Nam1"_qs << u"南"_qs << u""_qs << false << 0;
        QTest::newRow("ctrl passes") << u"<ctrl-a>"_qs << u""_qs << u""_qs << false << 1;
        QTest::newRow("ctrl passes, reading kept")
            << u"nam<ctrl-c>"_qs << u""_qs << u"nam"_qs << false << 1;
        QTest::newRow("digits without reading") << u"12"_qs << u""_qs << u""_qs << false << 2;
        QTest::newRow("space without reading") << u"<space>"_qs << u""_qs << u""_qs << false << 1;
        QTest::newRow("arrow kept from the program")
            << u"nam<left>"_qs << u""_qs << u"nam"_qs << false << 0;
        QTest::newRow("shift+enter commits letters")
            << u"vieetj<shift-enter>"_qs << u"việt"_qs << u""_qs << false << 0;
        QTest::newRow("two in a row") << u"nam2vieetj1"_qs << u"男越"_qs << u""_qs << false << 0;
        // A reading is a syllable or a short word: letters beyond 64 are
        // taken and change nothing, as in the reading box.
        QTest::newRow("64 letters at most")
            << QString(100, u'x') << u""_qs << QString(64, u'x') << true << 0;
    }
    void keys() {
        QFETCH(QString, keys);
        QFETCH(QString, committed);
        QFETCH(QString, preedit);
        QFETCH(bool, nothingFound);
        QFETCH(int, passedOn);
        InputSession session(&engine_);
        QString text;
        int passed = 0;
        for (const KeyPress& key : parseKeys(keys)) {
            const ime::KeyOutcome outcome = session.press(key);
            if (!outcome.handled)
                ++passed;
            QVERIFY(outcome.handled || outcome.commit.empty());
            text += QString::fromStdString(outcome.commit);
        }
        QCOMPARE(text, committed);
        QCOMPARE(QString::fromStdString(session.preedit()), preedit);
        QCOMPARE(session.nothingFound(), nothingFound);
        QCOMPARE(passed, passedOn);
    }

    void pages() {
        InputSession session(&engine_);
        for (const KeyPress& key : parseKeys(u"ba"_qs))
            session.press(key);
        QCOMPARE(toList(session.pageCandidates()), baCharacters.mid(0, 9));
        QVERIFY(!session.hasPreviousPage());
        QVERIFY(session.hasNextPage());
        QCOMPARE(session.pageCount(), 2);
        session.press(KeyPress::named(Name::PageDown));
        QCOMPARE(toList(session.pageCandidates()), baCharacters.mid(9));
        QVERIFY(session.hasPreviousPage());
        QVERIFY(!session.hasNextPage());
        // A new letter starts again on the first page.
        session.press(KeyPress::of(U'f'));
        QCOMPARE(QString::fromStdString(session.preedit()), u"bà"_qs);
        QCOMPARE(session.page(), 0);
    }

    void learnedChoiceComesFirst() {
        InputSession session(&engine_);
        QString heardReading, heardCharacter;
        session.setPickListener([&](std::string_view reading, std::string_view character) {
            heardReading = lookup::qText(reading);
            heardCharacter = lookup::qText(character);
            engine_.setLearned(heardReading, heardCharacter, 1);
        });
        for (const KeyPress& key : parseKeys(u"nam3"_qs))
            session.press(key);
        QCOMPARE(heardReading, u"nam"_qs);
        QCOMPARE(heardCharacter, u"喃"_qs);
        for (const KeyPress& key : parseKeys(u"nam"_qs))
            session.press(key);
        QCOMPARE(toList(session.pageCandidates()),
                 (QStringList{u"喃"_qs, u"南"_qs, u"男"_qs, u"楠"_qs, u"枏"_qs}));
        // The engine's picks forgotten: the file's order, for the reading being typed too.
        engine_.forgetAll();
        session.refresh();
        QCOMPARE(session.press(KeyPress::named(Name::Space)).commit, std::string("南"));
        // The dictionary's spelling is what is learned, whichever was typed.
        for (const KeyPress& key : parseKeys(u"hoaf1"_qs))
            session.press(key);
        QCOMPARE(heardReading, u"hòa"_qs);
        QCOMPARE(engine_.learnedCount("hòa", "和"), 1);
    }

    // Each pick counts once more and is the reading's latest; the count
    // stops at the shared layer's limit.
    void picksCountAndKeepWhenLast() {
        lookup::UserMemory memory;
        memory.pick("nam", "男", 100);
        memory.pick("nam", "男", 200);
        QCOMPARE(memory.find("nam", "男").count, 2);
        QCOMPARE(memory.find("nam", "男").last, std::int64_t(200));
        // Picked within the same second as 男: still the later one.
        memory.pick("nam", "南", 200);
        QCOMPARE(memory.find("nam", "南").last, std::int64_t(201));
        memory.pick("người", "𠊛", 150); // another reading's times do not matter
        QCOMPARE(memory.find("người", "𠊛").last, std::int64_t(150));
        memory.pick("bad\treading", "x", 300);
        memory.pick("nam", "", 300);
        QCOMPARE(memory.size(), std::size_t(3));

        lookup::UserMemory full =
            ime::PickMemory::parse("pelinart-shared 1\ngeneration 0\npick\tnam\t南\t" +
                                   std::to_string(lookup::SharedLayer::maxCount) + "\t5\n");
        full.pick("nam", "南", 400);
        QCOMPARE(full.find("nam", "南").count, lookup::SharedLayer::maxCount);
        QCOMPARE(full.find("nam", "南").last, std::int64_t(400));
    }

    // Saved as the shared layer's text: its generation and picks, no entry,
    // no token; read back the same.
    void picksRoundTrip() {
        lookup::UserMemory memory;
        memory.setGeneration(3);
        memory.pick("nam", "男", 1700000000);
        memory.pick("nam", "男", 1700000100);
        memory.pick("người", "𠊛", 1700000050);
        const std::string saved = ime::PickMemory::serialize(memory);
        QCOMPARE(QString::fromStdString(saved),
                 u"pelinart-shared 1\ngeneration 3\npick\tnam\t男\t2\t1700000100\n"
                 u"pick\tngười\t𠊛\t1\t1700000050\n"_qs);
        const lookup::UserMemory read = ime::PickMemory::parse(saved + "pick\tnam\tx\tmany\t1\n");
        QCOMPARE(read.generation(), std::uint64_t(3));
        QCOMPARE(read.own(), memory.own());
    }

    // An earlier version's file: the last character picked for each key,
    // read as picks counted once, of no known time.
    void earlierPicksAreCountedOnce() {
        const lookup::UserMemory read =
            ime::PickMemory::parse("nam\t男\nnguoi\t𠊛\nmalformed line\n\tno reading\n");
        QCOMPARE(read.generation(), std::uint64_t(0));
        const std::vector<lookup::SharedPick> expected{{"nam", "男", 1, 0}, {"nguoi", "𠊛", 1, 0}};
        QCOMPARE(read.own(), expected);
    }

    // Picks filed under another key: those that meet on one pair add up, the
    // later time kept; an empty answer leaves a pick where it is.
    void picksMoveToTheirReading() {
        lookup::UserMemory memory = ime::PickMemory::parse(
            "pelinart-shared 1\ngeneration 2\npick\tnguoi\t𠊛\t2\t10\npick\tngười\t𠊛\t3\t20\n"
            "pick\tzzqa\t𠀋\t1\t5\n");
        const bool moved = memory.rekey([](const std::string& key, const std::string&) {
            return key == "nguoi" ? std::string("người") : std::string();
        });
        QVERIFY(moved);
        const std::vector<lookup::SharedPick> expected{{"người", "𠊛", 5, 20},
                                                       {"zzqa", "𠀋", 1, 5}};
        QCOMPARE(memory.own(), expected);
        QCOMPARE(memory.generation(), std::uint64_t(2));
        QVERIFY(!memory.rekey([](const std::string& key, const std::string&) { return key; }));
    }

    // Written under the name asked for, for its owner only; the other name
    // removed once it is written.
    void writerKeepsOneFileForOwnerOnly_data() {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared") << true;
        QTest::newRow("kept to itself") << false;
    }
    void writerKeepsOneFileForOwnerOnly() {
        QFETCH(bool, shared);
        QTemporaryDir home;
        const lookup::SharedFolder folder(home.filePath(u"data/pelinart"_qs).toStdString());
        const QString written = QString::fromStdString(folder.file(
            shared ? lookup::SharedFolder::imeSharedFile : lookup::SharedFolder::imePrivateFile));
        const QString other = QString::fromStdString(folder.file(
            shared ? lookup::SharedFolder::imePrivateFile : lookup::SharedFolder::imeSharedFile));
        QVERIFY(QDir().mkpath(QFileInfo(other).path()));
        QFile before(other);
        QVERIFY(before.open(QIODevice::WriteOnly) && before.write("nam\t南\n") > 0);
        before.close();
        bool reported = false;
        {
            ime::ChoiceWriter writer(folder, [&](bool ok, const std::string&) { reported = ok; });
            writer.save("pelinart-shared 1\ngeneration 0\n", shared);
        } // the writer finishes its job before it goes
        QVERIFY(reported);
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("pelinart-shared 1\ngeneration 0\n"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(written).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files),
                 QStringList{QFileInfo(written).fileName()});
    }

    // A folder that is not this user's own (here a link to one) is refused:
    // nothing written, and the picks under the other name stay.
    void writerRefusesALinkedFolder() {
        QTemporaryDir home;
        const QString real = home.filePath(u"real"_qs);
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QFile::link(real, home.filePath(u"pelinart"_qs)));
        QFile kept(real + u"/ime-choices.txt"_qs);
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("nam\t南\n") > 0);
        kept.close();
        bool reported = true;
        std::string detail;
        {
            ime::ChoiceWriter writer(
                lookup::SharedFolder(home.filePath(u"pelinart"_qs).toStdString()),
                [&](bool ok, const std::string& why) {
                    reported = ok;
                    detail = why;
                });
            writer.save("pelinart-shared 1\ngeneration 0\n", true);
        }
        QVERIFY(!reported);
        QVERIFY(!detail.empty());
        QCOMPARE(QDir(real).entryList(QDir::Files), QStringList{u"ime-choices.txt"_qs});
    }

    void malformedDataIsRefused_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("wrong signature")
            << QByteArray("NOTANIDX0123456789012345678901234567890123456789012345678901234");
        QFile good(dataPath());
        good.open(QIODevice::ReadOnly);
        const QByteArray all = good.readAll();
        QTest::newRow("cut short") << all.left(all.size() - 3);
        QByteArray pointsOut = all;
        pointsOut[63] = char(0x7f); // the first entry's character lies far away
        QTest::newRow("points outside") << pointsOut;
    }
    void malformedDataIsRefused() {
        QFETCH(QByteArray, content);
        const QString path = dir_.filePath(u"bad.dat"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        std::string error;
        QVERIFY(!lookup::CompiledIndex::readFile(path.toStdString(), &error));
        QVERIFY(!error.empty());
    }

    void dataFoundInTheFirstDataFolderThatHasIt() {
        const std::string missing = dir_.filePath(u"nowhere"_qs).toStdString();
        const std::string here = dir_.path().toStdString();
        QCOMPARE(QString::fromStdString(ImeDataPath::findIn({missing, here, "/usr/share"})),
                 dataPath());
        QVERIFY(ImeDataPath::findIn({missing}).empty());
        // The counted lines are found the same way, by their own name.
        QVERIFY(ImeDataPath::findIn({here}, lookup::ContextModel::fileName).empty());
        QCOMPARE(ImeDataPath::findIn({missing, buildShare}, lookup::ContextModel::fileName),
                 buildShare + "/pelinart/" + lookup::ContextModel::fileName);
    }
};

QTEST_GUILESS_MAIN(TestInputSession)
#include "test_inputsession.moc"
