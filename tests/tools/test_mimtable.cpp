// The .mim reader on a small table written by the test: both entry forms,
// several strings, multi-character candidates, escapes, comments, and
// malformed lines reported without ending the read.
#include "tools/mimtable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using tools::MimTable;

namespace {

// Line by line, so that the expected line numbers come from the text itself.
const QStringList fixtureLines = {
    u";; A small word table; its parentheses ( and \"quotes\" are comment."_qs,
    u"(input-method vi test)"_qs,
    u""_qs,
    u"(description \"A table with \\\"quotes\\\" and (parentheses)"_qs,
    u"over two lines.\")"_qs,
    u""_qs,
    u"(map"_qs,
    u" (starter"_qs,
    u"  (\"a\") (\"b\"))"_qs,
    u" (map"_qs,
    u"  (\"a\" (\"阿啊\"))"_qs,
    u"  (\"aamj\" ?音)"_qs,
    u"  ;; (\"commented\" ?口)"_qs,
    u"  (\"anh\" (\"英嬰\"  \t\"柍\"))  ; two strings"_qs,
    u"  (\"ba\" ((\"巴吧\" \"爸\")))"_qs,
    u"  (\"ban\" \"半\")"_qs,
    u"  (\"bon\" (\"𠀋e\u0301\"))"_qs,
    u"  (\"bad\" (\"缺\""_qs,
    u"  (\"bo\" ?步)"_qs,
    u"  garbage here"_qs,
    u"  (\"q\\\"k\" ?口)"_qs,
    u"  (key (\"字\"))"_qs,
    u"  (\"c\" ?ab)"_qs,
    u"  (\"d\" 0x4E00)"_qs,
    u"  (\"e\" (\"x\" 7))"_qs,
    u"  (\"f\" ?火))"_qs,
    u"  (\"g\" ?木)"_qs,
    u"  (\"z\" (\"、。\"))))"_qs,
    u""_qs,
    u"(include (t nil cjk-util) map)"_qs,
    u"(state"_qs,
    u" (init"_qs,
    u"  (\"s\" ?省)"_qs,
    u"  (starter (show) (pushback 1) (shift main))))"_qs,
};

int lineOf(const QString& fragment) {
    for (qsizetype k = 0; k < fixtureLines.size(); ++k) {
        if (fixtureLines[k].contains(fragment))
            return int(k) + 1;
    }
    return -1;
}

} // namespace

class TestMimTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void entries_data();
    void entries();
    void onlyMapEntries();
    void malformed_data();
    void malformed();
    void reportedLines();
    void missingFile();

private:
    QTemporaryDir dir_;
    MimTable table_;
};

// Writes the fixture once and loads it into table_, which every later slot reads; the fixture's
// own malformed lines must not make load fail, and errorString is printed if it does.
void TestMimTable::initTestCase() {
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath(u"test.mim"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Joined with '\n' and no final line break, so file line k+1 is fixtureLines[k], which is the
    // numbering lineOf returns.
    file.write(fixtureLines.join(u'\n').toUtf8());
    file.close();
    QVERIFY2(table_.load(path), qPrintable(table_.errorString()));
}

// Each row gives a key, every candidate expected for it in file order, and the file line every
// entry for that key must report.
void TestMimTable::entries_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("line");

    // A single string of two characters yields one candidate per character, not one candidate for
    // the whole string.
    QTest::newRow("one string") << u"a"_qs << QStringList{u"阿"_qs, u"啊"_qs} << lineOf(u"阿啊"_qs);
    QTest::newRow("character") << u"aamj"_qs << QStringList{u"音"_qs} << lineOf(u"?音"_qs);
    // The strings "英嬰" and "柍", separated by spaces and a tab, give three candidates on one line.
    QTest::newRow("two strings") << u"anh"_qs << QStringList{u"英"_qs, u"嬰"_qs, u"柍"_qs}
                                 << lineOf(u"英嬰"_qs);
    // Inside a nested list each string stays whole, so "巴吧" is one candidate.
    QTest::newRow("multi-character candidates")
        << u"ba"_qs << QStringList{u"巴吧"_qs, u"爸"_qs} << lineOf(u"巴吧"_qs);
    QTest::newRow("whole text") << u"ban"_qs << QStringList{u"半"_qs} << lineOf(u"半"_qs);
    // A character beyond the BMP, and a combining mark kept with its letter.
    QTest::newRow("surrogates and marks")
        << u"bon"_qs << QStringList{u"𠀋"_qs, u"e\u0301"_qs} << lineOf(u"𠀋"_qs);
    // "bo" follows the unclosed "bad" line, so reading must carry on at the next line.
    QTest::newRow("after a broken entry") << u"bo"_qs << QStringList{u"步"_qs} << lineOf(u"步"_qs);
    // The key holds a literal quote, while the fragment is matched against the file text, which
    // still holds the backslash.
    QTest::newRow("escaped quote")
        << u"q\"k"_qs << QStringList{u"口"_qs} << lineOf(u"(\"q\\\"k\""_qs);
    QTest::newRow("character code") << u"d"_qs << QStringList{u"一"_qs} << lineOf(u"0x4E00"_qs);
    // This line has one closing parenthesis too many, yet its entry is still read; malformed_data
    // reports the same line.
    QTest::newRow("stray parenthesis") << u"f"_qs << QStringList{u"火"_qs} << lineOf(u"火"_qs);
    QTest::newRow("after its map closed") << u"g"_qs << QStringList{u"木"_qs} << lineOf(u"木"_qs);
    // The last entry ends in four closing parentheses, closing its map and the outer ones.
    QTest::newRow("last entry") << u"z"_qs << QStringList{u"、"_qs, u"。"_qs} << lineOf(u"、。"_qs);
}

// Gathers every entry with the key, in table order, and checks the line on each, so a missing,
// extra or reordered candidate fails.
void TestMimTable::entries() {
    QFETCH(QString, key);
    QFETCH(QStringList, texts);
    QFETCH(int, line);
    QStringList found;
    for (const tools::MimEntry& entry : table_.entries()) {
        if (entry.key == key) {
            QCOMPARE(entry.line, line);
            found << entry.text;
        }
    }
    QCOMPARE(found, texts);
}

// Nothing from comments, the description, the starter keys, the broken
// entries or the state section.
void TestMimTable::onlyMapEntries() {
    // Keys in first-seen order: "b" from the starter list, "s" from the state section and the
    // rejected keys "c", "e" and "bad" must all be absent.
    QStringList keys;
    for (const tools::MimEntry& entry : table_.entries()) {
        if (!keys.contains(entry.key))
            keys << entry.key;
    }
    QCOMPARE(keys, (QStringList{u"a"_qs, u"aamj"_qs, u"anh"_qs, u"ba"_qs, u"ban"_qs, u"bon"_qs,
                                u"bo"_qs, u"q\"k"_qs, u"d"_qs, u"f"_qs, u"g"_qs, u"z"_qs}));
}

// The reason is matched as a substring of the reported text.
void TestMimTable::malformed_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    QTest::newRow("not closed") << lineOf(u"\"bad\""_qs) << u"not closed on its line"_qs;
    QTest::newRow("junk") << lineOf(u"garbage"_qs) << u"unexpected text"_qs;
    QTest::newRow("symbol key") << lineOf(u"(key"_qs) << u"key is not a string"_qs;
    QTest::newRow("two characters") << lineOf(u"?ab"_qs) << u"not one character"_qs;
    QTest::newRow("number in list") << lineOf(u"\"x\" 7"_qs) << u"candidate list holds"_qs;
    QTest::newRow("map closed early") << lineOf(u"火"_qs) << u"closes before its entries end"_qs;
}

// Takes the first report for the line, and expects the reported text to be the file line with
// surrounding whitespace trimmed.
void TestMimTable::malformed() {
    QFETCH(int, line);
    QFETCH(QString, reason);
    const auto& lines = table_.malformedLines();
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [&](const tools::MalformedLine& m) { return m.line == line; });
    QVERIFY2(it != lines.end(), qPrintable(u"line %1 not reported"_qs.arg(line)));
    QVERIFY2(it->reason.contains(reason), qPrintable(it->reason));
    QCOMPARE(it->text, fixtureLines[line - 1].trimmed());
}

// Each broken line once, in file order, and no other.
void TestMimTable::reportedLines() {
    // Comparing the whole list catches duplicates, extra reports and any order other than file
    // order.
    QList<int> lines;
    for (const tools::MalformedLine& m : table_.malformedLines())
        lines << m.line;
    const QList<int> expected = {lineOf(u"\"bad\""_qs), lineOf(u"garbage"_qs), lineOf(u"(key"_qs),
                                 lineOf(u"?ab"_qs),     lineOf(u"\"x\" 7"_qs), lineOf(u"火"_qs)};
    QCOMPARE(lines, expected);
}

// A fresh table, so table_ is untouched; the failed load must name the path and leave no entries.
void TestMimTable::missingFile() {
    MimTable table;
    const QString path = dir_.filePath(u"absent.mim"_qs);
    QVERIFY(!table.load(path));
    QVERIFY(table.errorString().contains(path));
    QVERIFY(table.entries().isEmpty());
}

QTEST_GUILESS_MAIN(TestMimTable)
#include "test_mimtable.moc"
