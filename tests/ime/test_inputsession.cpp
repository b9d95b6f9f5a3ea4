// The input method's key handling without fcitx5: key sequences in, committed
// text, preedit and candidates out; the data file; the learned choices.
#include "ime/choicewriter.h"
#include "ime/imedatapath.h"
#include "ime/inputsession.h"
#include "ime/learnedchoices.h"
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
// keys in angle brackets (<space> <enter> <esc> <bs> <pgup> <pgdn> <left>
// <ctrl-x>).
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
            static const QMap<QString, Name> names{
                {u"space"_qs, Name::Space}, {u"enter"_qs, Name::Enter},
                {u"esc"_qs, Name::Escape},  {u"bs"_qs, Name::Backspace},
                {u"pgup"_qs, Name::PageUp}, {u"pgdn"_qs, Name::PageDown},
                {u"left"_qs, Name::Other}};
            presses.push_back(KeyPress::named(names.value(name, Name::Other)));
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

} // namespace

class TestInputSession : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    lookup::LookupEngine engine_;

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
    }
    void cleanup() { engine_.forgetAll(); }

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

    void learnedChoicesRoundTrip() {
        ime::LearnedChoices learned;
        learned.remember("nam", "喃");
        learned.remember("người", "𠊛");
        learned.remember("nam", "男"); // the last pick counts
        learned.remember("bad\treading", "x");
        const std::string saved = learned.serialize();
        QCOMPARE(QString::fromStdString(saved), u"nam\t男\nngười\t𠊛\n"_qs);
        ime::LearnedChoices read;
        read.parse(saved + "malformed line\n\tno reading\n");
        QCOMPARE(read.size(), std::size_t(2));
        QCOMPARE(*read.choiceFor("nam"), std::string("男"));
    }

    void writerReplacesAtomicallyForOwnerOnly() {
        QTemporaryDir home;
        const std::string path = home.filePath(u"data/pelinart/ime-choices.txt"_qs).toStdString();
        {
            ime::ChoiceWriter writer(path);
            writer.save("nam\t南\n");
        } // the writer finishes its job before it goes
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("nam\t南\n"));
        struct stat info {};
        QCOMPARE(::stat(path.c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files),
                 QStringList{u"ime-choices.txt"_qs});

        bool reported = false;
        {
            ime::ChoiceWriter writer(path, [&](bool ok, const std::string&) { reported = ok; });
            writer.remove();
        }
        QVERIFY(reported);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(path)));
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
    }
};

QTEST_GUILESS_MAIN(TestInputSession)
#include "test_inputsession.moc"
