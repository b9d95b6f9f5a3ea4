// The dictionary tool: building from Unihan and word tables written by the
// test, importing and exporting word lists, and the bundled dictionary.
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "store/sqlite.h"
#include "tests/common/testdictionary.h"
#include "tools/wordlist.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <bzlib.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// What one tool run left behind: the exit code, which runProgram sets to -1 when the tool timed
// out or did not end normally, and the two output streams decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The tools' home: their settings and the folder shared with the input method.
const QTemporaryDir& toolHome() {
    // One folder for the whole test run, made at the first call and removed when the process ends.
    // Every tool run points its XDG folders here, so files one test leaves are seen by the next
    // unless that test clears them, as changesReachTheInputMethod and inputMethodPicksCount do.
    static const QTemporaryDir home;
    return home;
}
// Path of a file in the folder shared with the input method, under the XDG_DATA_HOME that
// runProgram sets: sharedFile("ime-share.txt") gives <home>/data/pelinart/ime-share.txt.
QString sharedFile(const char* name) {
    return toolHome().filePath(QStringLiteral("data/pelinart/")) + QLatin1String(name);
}
// The whole content of a file, or an empty array when it cannot be opened, so a missing file and
// an empty one compare alike.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a tool; input, when given, is its standard input.
Run runProgram(const QString& program, const QStringList& arguments, const QString& dictionary,
               const QByteArray* input = nullptr, const QString& workingDir = QString(),
               const QByteArray& password = QByteArray()) {
    QProcess process;
    // Starts from this process's own environment, so PATH and any variable set with qputenv
    // (PELINART_CONTEXT below) reach the tool, and only the entries below are overridden.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Meanings in English whatever the locale of the machine running the tests.
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    // Settings and what is shared with the input method stay the test's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), toolHome().filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), toolHome().filePath(QStringLiteral("data")));
    // An empty dictionary leaves PELINART_DICTIONARY as this process's environment has it, so a
    // test can name the dictionary with --dictionary alone.
    if (!dictionary.isEmpty())
        env.insert(QStringLiteral("PELINART_DICTIONARY"), dictionary);
    // Only set when given; exitCodesAreTheSame passes a wrong password this way to reach the
    // wrong-password exit.
    if (!password.isEmpty())
        env.insert(QStringLiteral("PELINART_PASSWORD"), QString::fromUtf8(password));
    process.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    // Without input the write channel stays open, so a tool that waits on standard input waits
    // until the timeout below.
    process.start(program, arguments);
    // The whole input is written at once and the channel closed, so the tool reads end of file
    // right after the last byte.
    if (input) {
        process.write(*input);
        process.closeWriteChannel();
    }
    // A tool that never ends (waiting for input that does not come) fails the
    // test instead of hanging it.
    const bool finished = process.waitForFinished(60000);
    // A timed-out tool is killed and reaped before its output is read; the run then reports -1,
    // whatever code it died with.
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    // A normal exit gives the tool's own code, and a crash or timeout gives -1, which no test
    // expects, so either fails the comparison that follows.
    return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Runs the dictionary tool, whose path the build supplies as PELINART_DICT_TOOL, with no input,
// working folder or password.
Run runTool(const QStringList& arguments, const QString& dictionary = QString()) {
    return runProgram(QStringLiteral(PELINART_DICT_TOOL), arguments, dictionary);
}

// Runs the look-up tool, whose path the build supplies as PELINART_LOOKUP_TOOL, the same way
// runTool runs the dictionary tool.
Run runLookup(const QStringList& arguments, const QString& dictionary = QString()) {
    return runProgram(QStringLiteral(PELINART_LOOKUP_TOOL), arguments, dictionary);
}

// All learned choices, sorted by reading and character joined, so the order no longer depends on
// the order the query yields them.
QList<store::Pick> picksOf(store::DictionaryDb& db) {
    QList<store::Pick> out;
    db.queryPicks([&](const store::Pick& p) { out << p; });
    // Sorting on viet + han: "a\tb字" comes before "nam南" at its first letter, and "nam南" before
    // "người𠊛" at the second.
    std::sort(out.begin(), out.end(), [](const store::Pick& a, const store::Pick& b) {
        return a.viet + a.han < b.viet + b.han;
    });
    return out;
}

// One reading:character:count triple for each pick, joined by spaces, e.g. "nam:南:5 người:𠊛:7", so
// a whole list compares as one string.
QString picksText(const QList<store::Pick>& picks) {
    QStringList out;
    for (const store::Pick& p : picks)
        out << p.viet + ":" + p.han + ":" + QString::number(p.count);
    return out.join(' ');
}

// Writes the content over the file. QVERIFY in a helper returns only from the helper, so a failed
// open marks the test failed while the caller goes on.
void write(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Unihan files of a handful of characters, and the 214 radicals.
void writeUnihan(const QString& dir) {
    // Readings and meanings of five characters. 字 has a kDefinition but no kVietnamese line, so in
    // buildsFromUnihanAndWordTables its reading chữ comes from the word table alone, and the
    // comment line must be passed over.
    write(dir + "/Unihan_Readings.txt",
          "# comment\n"
          "U+5357\tkVietnamese\tnam năm\n"
          "U+5357\tkDefinition\tsouth\n"
          "U+548C\tkVietnamese\thòa\n" // the newer tone placement: brought to hoà
          "U+548C\tkDefinition\tharmony\n"
          "U+4EBA\tkVietnamese\tngười nhân\n"
          "U+4EBA\tkDefinition\tman\n"
          "U+4E00\tkVietnamese\tnhất\n"
          "U+5B57\tkDefinition\tletter\n");
    // Radical.strokes and total strokes per character. 这 is given the primed radical 162', and 𠊛
    // (U+2029B, radical 9 plus 7) gives two totals, "10 9"; the tests find it among the 9-stroke
    // characters and under 人 plus 7.
    write(dir + "/Unihan_IRGSources.txt", "U+5357\tkRSUnicode\t24.7\n"
                                          "U+5357\tkTotalStrokes\t9\n"
                                          "U+548C\tkRSUnicode\t30.5\n"
                                          "U+548C\tkTotalStrokes\t8\n"
                                          "U+4EBA\tkRSUnicode\t9.0\n"
                                          "U+4EBA\tkTotalStrokes\t2\n"
                                          "U+4E00\tkRSUnicode\t1.0\n"
                                          "U+4E00\tkTotalStrokes\t1\n"
                                          "U+5B57\tkRSUnicode\t39.3\n"
                                          "U+5B57\tkTotalStrokes\t6\n"
                                          "U+8FD9\tkRSUnicode\t162'.4\n"
                                          "U+8FD9\tkTotalStrokes\t7\n"
                                          "U+2029B\tkRSUnicode\t9.7\n"
                                          "U+2029B\tkTotalStrokes\t10 9\n");
    // 这's traditional variant makes it simplified only. 字 names itself as its variant, and the
    // build report in buildsFromUnihanAndWordTables expects exactly one simplified-only character,
    // so a self-variant must not count.
    write(dir + "/Unihan_Variants.txt", "U+8FD9\tkTraditionalVariant\tU+9019\n"
                                        "U+5B57\tkTraditionalVariant\tU+5B57\n");
    QByteArray radicals = "# radicals\n";
    // The ideograph of radical n: 一 for 1 and 人 for 9, the two the test characters use, and U+3400
    // plus n for the rest. For 南, radical 24, that is U+3418, the radical
    // buildsFromUnihanAndWordTables expects beside 南.
    for (int n = 1; n <= 214; ++n) {
        const char32_t ideograph = n == 1   ? 0x4E00
                                   : n == 9 ? 0x4EBA
                                            : 0x3400 + static_cast<char32_t>(n);
        // Each line is "n; KANGXI; UNIFIED" in uppercase hex: n = 9 gives 0x2F00 + 8 = 2F08 and
        // 4EBA, so the line is "9; 2F08; 4EBA".
        radicals += QStringLiteral("%1; %2; %3\n")
                        .arg(n)
                        .arg(0x2F00 + n - 1, 4, 16)
                        .arg(static_cast<uint>(ideograph), 4, 16)
                        .toUpper()
                        .toLatin1();
        // After 120 comes a line with the primed number 120', the same kind of number as the 162'
        // given to 这, so the file holds 215 radical lines.
        if (n == 120)
            radicals += "120'; 2F77; 7E9F\n";
    }
    write(dir + "/CJKRadicals.txt", radicals);
}

// Replaces a file by its bzip2-compressed form, <path>.bz2.
void compress(const QString& path) {
    QFile plain(path);
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QByteArray content = plain.readAll();
    plain.close();
    // Room for bzip2's worst case: the input plus one percent plus 600 bytes. packedSize goes in
    // as that room and comes back as the bytes written.
    QByteArray packed(content.size() + content.size() / 100 + 600, Qt::Uninitialized);
    auto packedSize = static_cast<unsigned>(packed.size());
    // Block size 9, no verbosity and the default work factor; anything but BZ_OK fails the test
    // before a truncated file is written.
    QCOMPARE(BZ2_bzBuffToBuffCompress(packed.data(), &packedSize, content.data(),
                                      static_cast<unsigned>(content.size()), 9, 0, 0),
             BZ_OK);
    packed.truncate(packedSize);
    write(path + ".bz2", packed);
    // The plain file is removed, so only the .bz2 form is there for the build to read.
    QVERIFY(QFile::remove(path));
}

// Each reading of a character, in the order the query yields them.
QStringList readings(store::DictionaryDb& db, const QString& han) {
    QStringList out;
    db.queryReadingsOfHan(han, [&](const store::DictEntry& e) { out << e.viet; });
    return out;
}

// Each character of a reading as "han:meaning". An empty meaning leaves "han:", as in "𠊛:", so a
// missing meaning shows in the comparison.
QStringList characters(store::DictionaryDb& db, const QString& reading) {
    QStringList out;
    db.queryHanOfReading(reading, [&](const store::DictEntry& e) { out << e.han + ":" + e.nghia; });
    return out;
}

} // namespace

// Each slot makes its own dictionaries and files, runs the built tools as separate processes and
// checks their exit codes, output and files; main below also lets this binary act as a held
// reader.
class DictionaryToolTest : public QObject {
    Q_OBJECT

private slots:
    // Where this process holds a dictionary, it stands for the running
    // program, and is named as the program is.
    void initTestCase() { ::prctl(PR_SET_NAME, "pelinart"); }
    void buildsFromUnihanAndWordTables();
    void weighsAndMarksEachReading();
    void refusesMissingSources();
    void buildLeavesAHeldDictionaryAlone();
    void refusesCutShortUnihan_data();
    void refusesCutShortUnihan();
    void importsAllOrNothing();
    void importTrimsReadingAndCharacter_data();
    void importTrimsReadingAndCharacter();
    void exportsWhatImportReads();
    void bundledDictionaryIsWorthUsing();
    void everyRadicalHasItsName();
    void stripsShowTheUsualReading_data();
    void stripsShowTheUsualReading();
    void refusesHostileTargets_data();
    void refusesHostileTargets();
    void writesThroughPipesAndDevices_data();
    void writesThroughPipesAndDevices();
    void exportLeavesNoHalfFile();
    void refusesListsThatAreNotFiles_data();
    void refusesListsThatAreNotFiles();
    void readsStandardInput();
    void reportsLongLinesAndStops();
    void refusesControlCharacters_data();
    void refusesControlCharacters();
    void lookupEscapesControlCharacters();
    void exitCodesAreTheSame_data();
    void exitCodesAreTheSame();
    void exportKeepsLearnedChoices();
    void lookupRefusesLongTexts_data();
    void lookupRefusesLongTexts();
    void helpPutsBuildOptionsApart();
    void readersRunTogether();
    void checkFindsDamageLookUpsNeverRead();
    void salvageSavesWhatCanBeRead();
    void endlessInputEnds_data();
    void endlessInputEnds();
    void readersUndoAnInterruptedChange_data();
    void readersUndoAnInterruptedChange();
    void countsSaturate();
    void refusesListsTooLarge();
    void namesReachTheTerminalEscaped();
    void glossesGoInATableOfTheirOwn();
    void lookupAnswersEachLineOfInput();
    void lookupBatchEndsWhenItMust_data();
    void lookupBatchEndsWhenItMust();
    void lookupMeaningsInEitherLanguage();
    void changesReachTheInputMethod();
    void lookupConvertsWholeLines();
    void lookupReadsLinesOfCharacters();
    void inputMethodPicksCount();
};

// The table's readings are in their typed form (nguowif, chuwx), and the test expects them under
// người and chữ.
void DictionaryToolTest::buildsFromUnihanAndWordTables() {
    QTemporaryDir dir;
    writeUnihan(dir.path());
    const QString table = dir.filePath("words.mim");
    write(table, "(input-method vi words)\n"
                 "(map\n"
                 " (starter\n"
                 "  (\"nam\" (\"南楠\"))\n"     // 楠 is unknown to this Unihan: left out
                 "  (\"nguowif\" (\"人𠊛\"))\n" // người: 人 again (merged) and a Nôm character
                 "  (\"chuwx\" ?字)\n"
                 "  (\"ddaauf\" (\"\xee\x80\x80\"))\n" // a private-use code point
                 "  (\"giaf\" (\"这\"))\n"             // simplified only: left out
                 "  (\"broken\" \n"                    // malformed: reported, the rest is read
                 "  (\"hoaf\" (\"和\"))\n"
                 "))\n");
    const QString output = dir.filePath("out.dat");
    // Only Unihan and one word table; without --usage and the like the build must still succeed
    // and report what it left out.
    const Run run =
        runTool({"build", "--output", output, "--unihan", dir.path(), "--table", table});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(table + ":9:"), qPrintable(run.err));
    QVERIFY(run.out.contains("1 private-use"));
    QVERIFY(run.out.contains("1 simplified-only"));
    // No .part file is left beside the output after a successful build; refusesMissingSources
    // checks the same after a failure.
    QVERIFY(!QFile::exists(output + ".part"));

    // The build's output opens with the built-in password, not with the test dictionary's.
    store::DictionaryDb db(output, secrets::BuiltinPassword::value());
    QVERIFY(db.openDictionary().ok);
    // Both kVietnamese readings of 南, "nam năm", in the order the query yields them.
    QCOMPARE(readings(db, "南"), (QStringList{"nam", "năm"}));
    QCOMPARE(readings(db, "和"), QStringList{"hoà"}); // one row for Unihan's and the table's
    QCOMPARE(readings(db, "人"), (QStringList{"người", "nhân"}));
    // 人 keeps Unihan's meaning "man"; 𠊛 comes from the table alone and so has none; the table's
    // second 人 under người merges into Unihan's row, leaving one.
    QCOMPARE(characters(db, "người"), (QStringList{"人:man", "𠊛:"}));
    QCOMPARE(characters(db, "chữ"), QStringList{"字:letter"});
    // đầu's only character is private use and già's only one is simplified only: both were left
    // out, so neither reading finds anything.
    QCOMPARE(characters(db, "đầu"), QStringList());
    QCOMPARE(characters(db, "già"), QStringList());

    // Strokes and radicals for every character that has a reading.
    QStringList strokes;
    // Among the 9-stroke characters are 南 and 𠊛. Each row joins character, reading and radical, so
    // 南 gives "南nam" plus U+3418 and 𠊛 gives "𠊛người人".
    db.queryByTotalStrokes("9",
                           [&](const store::StrokeEntry& e) { strokes << e.han + e.uni + e.bo; });
    strokes.sort();
    QCOMPARE(strokes, (QStringList{"南nam" + QString::fromUcs4(U"\U00003418"), "𠊛người人"}));
    QStringList radical;
    // The 2-stroke radicals include 人, labelled with the reading người it has in the built
    // dictionary.
    db.queryRadicalsByStrokes("2",
                              [&](const store::LabelledEntry& e) { radical << e.text + e.uni; });
    QVERIFY(radical.contains("人người"));
    QStringList ofRadical;
    // 人 plus 7 strokes finds 𠊛 alone, from its kRSUnicode 9.7, since radical 9 is 人 in
    // writeUnihan.
    db.queryByRadicalAndExtraStrokes("人", "7",
                                     [&](const store::LabelledEntry& e) { ofRadical << e.text; });
    QCOMPARE(ofRadical, QStringList{"𠊛"});
    // Counting instead of collecting: 字 must be listed exactly once among the 6-stroke characters,
    // so a row added twice fails.
    int total = 0;
    db.queryByTotalStrokes("6", [&](const store::StrokeEntry& e) { total += e.han == "字"; });
    QCOMPARE(total, 1);
}

void DictionaryToolTest::weighsAndMarksEachReading() {
    QTemporaryDir dir;
    writeUnihan(dir.path());
    // Unihan's kVietnamese gives Nôm readings too: 媄 mĩ (Sino-Vietnamese)
    // and mẹ (Nôm), 渃 nhược and nước, 𠊛 người (a Nôm character).
    QFile readings(dir.filePath("Unihan_Readings.txt"));
    QVERIFY(readings.open(QIODevice::Append));
    // U+20C8E is the 𠲎 checked at the end: beyond the BMP, with a reading from Unihan alone.
    readings.write("U+5A84\tkVietnamese\tmĩ mẹ\nU+6E03\tkVietnamese\tnhược nước\n"
                   "U+2029B\tkVietnamese\tngười\nU+20C8E\tkVietnamese\tvới\n");
    readings.close();
    QFile sources(dir.filePath("Unihan_IRGSources.txt"));
    QVERIFY(sources.open(QIODevice::Append));
    // Stroke data for the three added characters; 𠊛 already has its lines from writeUnihan.
    sources.write("U+5A84\tkRSUnicode\t38.9\nU+5A84\tkTotalStrokes\t12\n"
                  "U+6E03\tkRSUnicode\t85.9\nU+6E03\tkTotalStrokes\t12\n"
                  "U+20C8E\tkRSUnicode\t30.10\nU+20C8E\tkTotalStrokes\t13\n");
    sources.close();
    const QString han = dir.filePath("vi-han.mim"), nom = dir.filePath("vi-nom.mim");
    // Two word tables: vi-han with Sino-Vietnamese readings and vi-nom with Nôm ones. A reading
    // found only in the Nôm table, such as nằm (nawmf) for 南, must be marked nom.
    write(han, "(map\n (starter\n  (\"nguowif\" (\"人\"))\n  (\"nam\" (\"南\"))\n"
               "  (\"nhuwowcj\" (\"渃\"))\n))\n");
    write(nom, "(map\n (starter\n  (\"nguowif\" (\"𠊛人\"))\n  (\"nawmf\" (\"南\"))\n"
               "  (\"mej\" (\"媄\"))\n  (\"nwowcs\" (\"渃\"))\n))\n");
    const QString usage = dir.filePath("syllables.tsv"), words = dir.filePath("words.tsv");
    const QString preferred = dir.filePath("preferred.tsv"), essay = dir.filePath("essay.txt");
    write(usage, "# reading\tcharacter\tcount\n"
                 "người\t人\t3\n"
                 "một\t一\t2\n"             // a pair no other source has: added
                 "hòa\t和\t4\n"             // the other tone placement: counted for hoà
                 "chữ\t\xee\x80\x80\t5\n"); // private use: not added
    write(words, "người nam\t人南\t2\n"
                 "nam nhân\t南人\t1\n"); // seen once: a phrase, not added
    // 𠊛 is the preferred form for người, and the test expects it weighed above 人 for that reading.
    write(preferred, "# reading\tcharacter\treason\n"
                     "người\t𠊛\tthe usual Nôm form\n");
    // Counts of characters and of a word from a text; no check below singles out their effect,
    // only that the build takes them.
    write(essay, "人\t250956\n南\t8232\n南人\t5\n");
    const QString output = dir.filePath("out.dat");
    const Run run = runTool({"build", "--output", output, "--unihan", dir.path(), "--table", han,
                             "--table", nom, "--usage", usage, "--words", words, "--preferred",
                             preferred, "--essay", essay});
    QCOMPARE(run.exitCode, 0);
    // One pair (một 一) and one word (người nam) come from the usage counts alone; the phrase nam
    // nhân, seen once, is not added.
    QVERIFY2(run.out.contains("1 pairs and 1 words from the usage counts"), qPrintable(run.out));

    store::DictionaryDb db(output, secrets::BuiltinPassword::value());
    QVERIFY(db.openDictionary().ok);
    QHash<QString, store::RankedEntry> ranked;
    QStringList order;
    // The ranked query must yield every entry in the same order as a plain walk; comparing the two
    // lists below catches a missing row as well as a reordering.
    QCOMPARE(db.queryRankedEntries([&](const store::RankedEntry& e) {
        ranked.insert(e.viet + "|" + e.han, e);
        order << e.viet + "|" + e.han;
    }),
             store::QueryStatus::Done);
    // Every entry, in the order added, with its weight and mark.
    QStringList plain;
    db.forEachEntry([&](const store::DictEntry& e) { plain << e.viet + "|" + e.han; });
    QCOMPARE(order, plain);
    QVERIFY(ranked.contains("một|一"));
    QVERIFY(ranked.contains("người nam|人南"));
    QVERIFY(!ranked.contains("nam nhân|南人"));
    // The preferred list lifts 𠊛 above 人 for người.
    QVERIFY(ranked.value("người|𠊛").weight > ranked.value("người|人").weight);
    // Counted under hoà although the usage file wrote hòa.
    QVERIFY(ranked.value("hoà|和").weight > 0);
    QCOMPARE(ranked.value("người|人").kind, QString("sv"));  // a kVietnamese reading
    QCOMPARE(ranked.value("người|𠊛").kind, QString("nom")); // only the Nôm table
    QCOMPARE(ranked.value("nam|南").kind, QString("sv"));
    QCOMPARE(ranked.value("năm|南").kind, QString("sv"));  // kVietnamese, though not first
    QCOMPARE(ranked.value("nằm|南").kind, QString("nom")); // only the Nôm table
    QCOMPARE(ranked.value("một|一").kind, QString());      // only the usage counts
    // Where Unihan mixes the two, the word tables decide.
    QCOMPARE(ranked.value("mẹ|媄").kind, QString("nom"));
    QCOMPARE(ranked.value("mĩ|媄").kind, QString("sv"));
    QCOMPARE(ranked.value("nước|渃").kind, QString("nom"));
    QCOMPARE(ranked.value("nhược|渃").kind, QString("sv"));
    QCOMPARE(ranked.value("với|𠲎").kind, QString("nom")); // beyond the BMP, Unihan alone

    // The stroke query names no order: the rows come as inserted, most common
    // first (𠊛 before 南 although its code point is higher).
    QStringList strokes;
    db.queryByTotalStrokes("9", [&](const store::StrokeEntry& e) { strokes << e.han; });
    QCOMPARE(strokes, (QStringList{"𠊛", "南"}));
    db.close();

    // Opened straight with SQLite, to read the version and stamp that the store's own queries do
    // not return.
    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open_v2(output.toLocal8Bit().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    store::SqliteHandle handle(raw);
    const QByteArray key = secrets::BuiltinPassword::value();
    // The dictionary is encrypted: the built-in key is given before any statement runs.
    sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
    store::Statement version(raw, "PRAGMA user_version");
    QCOMPARE(version.step(), SQLITE_ROW);
    // The schema version a fresh build is expected to carry: 5.
    QCOMPARE(sqlite3_column_int(version.get(), 0), 5);
    // A new build's token, and no change counted for the filling.
    store::Statement stamp(raw, "select token, changes from content_stamp");
    QCOMPARE(stamp.step(), SQLITE_ROW);
    QVERIFY(!stamp.text(0).isEmpty());
    QCOMPARE(sqlite3_column_int(stamp.get(), 1), 0);
}

void DictionaryToolTest::refusesMissingSources() {
    QTemporaryDir dir;
    const QString output = dir.filePath("out.dat");
    const Run run = runTool({"build", "--output", output, "--unihan", dir.filePath("nowhere")});
    // A missing Unihan folder is exit 2 with "cannot read", and leaves neither the output nor its
    // .part.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("cannot read"));
    QVERIFY(!QFile::exists(output));
    QVERIFY(!QFile::exists(output + ".part"));
}

// The program holds its dictionary: a build onto it waits a moment, says so
// and leaves it; once the program has quit, the build replaces it.
void DictionaryToolTest::buildLeavesAHeldDictionaryAlone() {
    // The test dictionary's own folder takes the Unihan files too, so --output and --unihan point
    // into one folder.
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    writeUnihan(dict.dir());
    const QByteArray before = fileHash(dict.path());
    const QStringList arguments{"build", "--output", dict.path(), "--unihan", dict.dir()};
    {
        // Opening the dictionary here holds it as the running program does; the end of the scope
        // lets it go before the second build.
        store::DictionaryDb program(dict.path(), TestDictionary::password());
        QVERIFY(program.openDictionary().ok);
        const Run run = runTool(arguments);
        // Exit 3 is the in-use code, said on exactly one line of standard error, with the
        // dictionary's bytes unchanged.
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains("Pelinart is running and holds the dictionary: quit it first"),
                 qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        QCOMPARE(fileHash(dict.path()), before);
        QVERIFY(!QFile::exists(dict.path() + ".part"));
    }
    // With the hold gone, the same build is expected to replace the file, so its hash must change.
    const Run run = runTool(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(fileHash(dict.path()) != before);
}

// A compressed Unihan file cut short (an interrupted download) is refused,
// naming the file, instead of being waited on for more data forever.
void DictionaryToolTest::refusesCutShortUnihan_data() {
    // Besides the positive byte counts, -2 keeps the first half and -3 only four bytes; 0 keeps
    // the whole file.
    QTest::addColumn<int>("cut"); // bytes taken off the end; -1 keeps none
    QTest::newRow("whole file") << 0;
    QTest::newRow("last byte missing") << 1;
    QTest::newRow("end of stream missing") << 12;
    QTest::newRow("half missing") << -2;
    QTest::newRow("header only") << -3;
    QTest::newRow("empty") << -1;
}

void DictionaryToolTest::refusesCutShortUnihan() {
    QFETCH(int, cut);
    QTemporaryDir dir;
    writeUnihan(dir.path());
    const QString readingsFile = dir.filePath("Unihan_Readings.txt");
    compress(readingsFile);
    const QString packed = readingsFile + ".bz2";
    QFile file(packed);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // The bytes kept per row: whole file size, last byte missing size - 1, end of stream missing
    // size - 12, half missing size / 2, header only 4, empty 0.
    const qint64 keep = cut == -1 ? 0 : cut == -2 ? size / 2 : cut == -3 ? 4 : size - cut;
    QVERIFY(file.resize(keep));
    file.close();

    const QString output = dir.filePath("out.dat");
    const Run run = runTool({"build", "--output", output, "--unihan", dir.path()});
    // Only the uncut file builds; every cut one is exit 2 naming the .bz2 file, with neither the
    // output nor its .part left.
    if (cut == 0) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(QFile::exists(output));
        return;
    }
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(packed + " is cut short"), qPrintable(run.err));
    QVERIFY(!QFile::exists(output));
    QVERIFY(!QFile::exists(output + ".part"));
}

void DictionaryToolTest::importsAllOrNothing() {
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    const QString list = dict.dir() + "/list.tsv";
    write(list, "viet\than\tnghia\n"
                "nôm\t喃\tto chatter\n"
                "only two fields\n"
                "\t字\tno reading\n"
                "ok\t好\tgood\tand a fourth\n");
    Run run = runTool({"import", list}, dict.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("list.tsv:3:") && run.err.contains("list.tsv:4:") &&
                 run.err.contains("list.tsv:5:") && !run.err.contains("list.tsv:2:"),
             qPrintable(run.err));
    QVERIFY(run.err.contains("nothing imported"));
    QCOMPARE(fileHash(dict.path()), before);

    // The same columns with CRLF endings, an entry already there and escapes: "a\\tb\\\\c" in the
    // file stands for a, tab, b, backslash, c.
    write(list, "viet\than\tnghia\r\n"
                "nôm\t喃\tto chatter\r\n"
                "nam\t南\tsouth\r\n" // already there: not added twice
                "tab\t字\ta\\tb\\\\c\r\n");
    run = runTool({"import", list}, dict.path());
    QCOMPARE(run.exitCode, 0);
    // Two, not three: nôm and tab; nam 南 south was already there, and the check below finds it
    // once.
    QVERIFY(run.out.contains("imported 2 entries"));
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    QCOMPARE(characters(db, "nam"), QStringList{"南:south"});
    QCOMPARE(characters(db, "tab"), QStringList{"字:a\tb\\c"});
}

void DictionaryToolTest::importTrimsReadingAndCharacter_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reading");
    // What characters() then gives for the reading; an empty value marks a line that must be
    // refused.
    QTest::addColumn<QString>("stored"); // character:meaning; empty: a bad line
    // Blanks around the reading and the character go, those of the meaning stay: " to chatter " is
    // kept whole.
    QTest::newRow("blanks around") << QByteArray(" nôm \t 喃\t to chatter ") << "nôm"
                                   << "喃: to chatter ";
    // U+3000 ideographic spaces count as blanks around the character too.
    QTest::newRow("ideographic spaces") << QByteArray("chữ\t\u3000字\u3000\tletter") << "chữ"
                                        << "字:letter";
    // Two fields: the blanks around ta and 我 go and the meaning is empty, giving "我:".
    QTest::newRow("two fields") << QByteArray("  ta \t我  ") << "ta"
                                << "我:";
    QTest::newRow("blank reading") << QByteArray("   \t字\tletter") << ""
                                   << "";
    QTest::newRow("blank character") << QByteArray("chữ\t \u3000 \tletter") << "chữ"
                                     << "";
}

void DictionaryToolTest::importTrimsReadingAndCharacter() {
    QFETCH(QByteArray, line);
    QFETCH(QString, reading);
    QFETCH(QString, stored);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    const QString list = dict.dir() + "/list.tsv";
    write(list, "viet\than\tnghia\nnam\t男\tman\n" + line + "\n");
    const Run run = runTool({"import", list}, dict.path());
    if (stored.isEmpty()) {
        // A bad line, said by its number: nothing imported.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("list.tsv:3:") && run.err.contains("must not be empty"),
                 qPrintable(run.err));
        QCOMPARE(fileHash(dict.path()), before);
        return;
    }
    QCOMPARE(run.exitCode, 0);
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    // The tested line's character and meaning as the only character of its reading.
    QCOMPARE(characters(db, reading), QStringList{stored});
}

void DictionaryToolTest::exportsWhatImportReads() {
    // x's meaning holds a newline and a tab, which the export writes as \n and \t, so each entry
    // stays on one line and an import brings them back.
    TestDictionary dict(
        {{{"nam", "南", "south"}, {"x", "𠊛", "two\nlines\tand a tab"}}, {}, {}, {}});
    const QString list = dict.dir() + "/out.tsv";
    Run run = runTool({"export", list}, dict.path());
    QCOMPARE(run.exitCode, 0);
    QFile file(list);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("viet\than\tnghia\nnam\t南\tsouth\nx\t𠊛\ttwo\\nlines\\tand a tab\n"));

    // A new empty dictionary, so the import is the only source of x.
    TestDictionary empty;
    run = runTool({"import", list}, empty.path());
    QCOMPARE(run.exitCode, 0);
    store::DictionaryDb db(empty.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    QCOMPARE(characters(db, "x"), QStringList{"𠊛:two\nlines\tand a tab"});
}

void DictionaryToolTest::bundledDictionaryIsWorthUsing() {
    store::DictionaryDb db(QStringLiteral(PELINART_BUNDLED_DICTIONARY),
                           secrets::BuiltinPassword::value());
    QVERIFY(db.openDictionary().ok);
    const QStringList nam = characters(db, "nam");
    // Each of the four characters must be among nam's rows; QVERIFY2 names the one missing.
    for (const char* han : {"南", "男", "喃", "楠"})
        QVERIFY2(
            std::any_of(nam.begin(), nam.end(),
                        [&](const QString& row) { return row.startsWith(QString::fromUtf8(han)); }),
            han);
    // Every character that the stroke window can list has a reading to show.
    int checked = 0;
    // Every stroke count from 1 to 64. QFAIL inside the callback returns from the callback only,
    // so the test is marked failed and the loop goes on.
    for (int count = 1; count <= 64; ++count) {
        db.queryByTotalStrokes(QString::number(count), [&](const store::StrokeEntry& e) {
            ++checked;
            if (readings(db, e.han).isEmpty())
                QFAIL(qPrintable("no reading for " + e.han));
        });
    }
    // More than 15000 characters must have been checked, so a nearly empty stroke table cannot
    // pass.
    QVERIFY(checked > 15000);
}

// The 214 names written in data/radicals, each beside its radical as Unicode
// gives it, and in the bundled dictionary under the radical.
void DictionaryToolTest::everyRadicalHasItsName() {
    QHash<int, QString> unified; // radical number -> unified ideograph
    // Unicode's own CJKRadicals.txt as installed on the system, not the file that writeUnihan
    // writes.
    QFile radicals(QStringLiteral("/usr/share/unicode/CJKRadicals.txt"));
    QVERIFY(radicals.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!radicals.atEnd()) {
        // Everything from # on is dropped; a line left blank splits into one field and fails the
        // size check below.
        const QString line = QString::fromUtf8(radicals.readLine()).section(QLatin1Char('#'), 0, 0);
        const QStringList f = line.split(QLatin1Char(';'));
        bool plain = false; // 90' and the like are simplified forms
        const int number = f.value(0).trimmed().toInt(&plain);
        const char32_t cp = f.value(2).trimmed().toUInt(nullptr, 16);
        // Only three fields and a plain number: a primed number such as 90' fails toInt, so the
        // 214 plain radicals remain.
        if (f.size() == 3 && plain)
            unified.insert(number, QString::fromUcs4(&cp, 1));
    }
    QCOMPARE(unified.size(), 214);

    QFile file(QStringLiteral(PELINART_RADICAL_NAMES));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The first line must be exactly this header.
    QCOMPARE(file.readLine(), QByteArray("number\tradical\tname\n"));
    QHash<QString, QString> names; // radical -> name
    // Only Vietnamese letters, with a word in brackets at most.
    static const QRegularExpression vietnamese(QStringLiteral(
        "^[a-zàáảãạăằắẳẵặâầấẩẫậđèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵ]+"
        "( \\([a-zàáảãạăằắẳẵặâầấẩẫậđèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵ ]+\\))?$"));
    int number = 0;
    while (!file.atEnd()) {
        // chopped(1) drops the line's newline before the split at tabs.
        const QStringList f =
            QString::fromUtf8(file.readLine()).chopped(1).split(QLatin1Char('\t'));
        QCOMPARE(f.size(), 3);
        // Numbers must run 1, 2, 3 and on without a gap, and each radical must be Unicode's
        // unified ideograph for that number.
        QCOMPARE(f[0].toInt(), ++number);
        QCOMPARE(f[1], unified.value(number));
        // Lowercase Vietnamese letters, then at most one part in brackets: "nhân (đi)" matches,
        // "Nhân" and "nhân đi" do not.
        QVERIFY2(vietnamese.match(f[2]).hasMatch(), qPrintable(f[0] + " " + f[2]));
        names.insert(f[1], f[2]);
    }
    QCOMPARE(number, 214);
    // Names with their tones, as a reader knows them.
    const std::pair<const char*, const char*> known[] = {
        {"一", "nhất"}, {"丨", "cổn"},  {"二", "nhị"},  {"亠", "đầu"},  {"儿", "nhân (đi)"},
        {"又", "hựu"},  {"水", "thuỷ"}, {"火", "hoả"},  {"疒", "nạch"}, {"鬼", "quỷ"},
        {"鼻", "tỵ"},   {"龠", "dược"}, {"人", "nhân"}, {"心", "tâm"}};
    for (const auto& [radical, name] : known)
        QCOMPARE(names.value(QString::fromUtf8(radical)), QString::fromUtf8(name));

    store::DictionaryDb db(QStringLiteral(PELINART_BUNDLED_DICTIONARY),
                           secrets::BuiltinPassword::value());
    QVERIFY(db.openDictionary().ok);
    int rows = 0;
    // Radicals of 1 to 17 strokes in the bundled dictionary, each labelled with its name from the
    // file, 214 rows in all.
    for (int count = 1; count <= 17; ++count) {
        db.queryRadicalsByStrokes(QString::number(count), [&](const store::LabelledEntry& e) {
            ++rows;
            QCOMPARE(e.uni, names.value(e.text));
        });
    }
    QCOMPARE(rows, 214);
}

void DictionaryToolTest::stripsShowTheUsualReading_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("shown");
    QTest::newRow("二: Sino-Vietnamese, not the Nôm nhì") << "二"
                                                          << "nhị";
    QTest::newRow("一") << "一"
                        << "nhất";
    QTest::newRow("水, with its tone") << "水"
                                       << "thuỷ";
    QTest::newRow("南") << "南"
                        << "nam";
    QTest::newRow("𠊛: Nôm only") << "𠊛"
                                  << "người";
    QTest::newRow("𡨸: Nôm only") << "𡨸"
                                  << "chữ";
}

void DictionaryToolTest::stripsShowTheUsualReading() {
    QFETCH(QString, character);
    QFETCH(QString, shown);
    store::DictionaryDb db(QStringLiteral(PELINART_BUNDLED_DICTIONARY),
                           secrets::BuiltinPassword::value());
    QVERIFY(db.openDictionary().ok);
    QStringList found;
    // Every stroke count is scanned, so the character must turn up once, with the shown reading; a
    // second row would put two readings into found.
    for (int count = 1; count <= 64; ++count) {
        db.queryByTotalStrokes(QString::number(count), [&](const store::StrokeEntry& e) {
            if (e.han == character)
                found << e.uni;
            // Never a code point under a character.
            if (e.uni.startsWith(QStringLiteral("U+")))
                QFAIL(qPrintable("a code point under " + e.han));
        });
    }
    QCOMPARE(found, QStringList{shown});
}

void DictionaryToolTest::refusesHostileTargets_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("said");
    // "@" stands for the target each row sets up, "@nowhere" for a Unihan folder that does not
    // exist.
    const QList<std::pair<const char*, QStringList>> commands{
        {"export", {"export", "@"}},
        {"salvage", {"export", "--salvage", "@"}},
        {"ime-data", {"ime-data", "--output", "@"}},
        {"build", {"build", "--output", "@", "--unihan", "@nowhere"}},
    };
    // Each kind of target and the words its refusal must contain.
    const QList<std::pair<const char*, const char*>> targets{
        {"same", "one of its own files"},       {"relative", "one of its own files"},
        {"link", "one of its own files"},       {"hard", "one of its own files"},
        {"journal", "one of its own files"},    {"wal", "one of its own files"},
        {"backup", "one of its own files"},     {"folder", "is a folder"},
        {"socket", "socket or a block device"}, {"fifo without reader", "no program is reading"},
    };
    // Every command against every target: 4 × 10 = 40 rows.
    for (const auto& [name, arguments] : commands) {
        for (const auto& [how, said] : targets) {
            // A database is written by name: a pipe is refused as such.
            const QString expected =
                QString::fromLatin1(name) == "build" && QString::fromLatin1(how).startsWith("fifo")
                    ? QStringLiteral("not a regular file")
                    : QString::fromLatin1(said);
            QTest::addRow("%s onto %s", name, how) << arguments << QString(how) << expected;
        }
    }
}

// No tool writes over the dictionary in use, a link to it or a file that
// belongs to it (SQLite's journals, the upgrade's backup), and none replaces
// what is not a regular file: each is refused with exit 2, the dictionary
// untouched.
void DictionaryToolTest::refusesHostileTargets() {
    QFETCH(QStringList, command);
    QFETCH(QString, how);
    QFETCH(QString, said);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    QTemporaryDir elsewhere;
    // The dictionary itself unless a case below picks another path; "same" sets up nothing.
    QString target = dict.path();
    QString workingDir;
    std::unique_ptr<QLocalServer> socket;
    // "./" and the file name, run from the dictionary's own folder, name the same file by another
    // path.
    if (how == "relative") {
        workingDir = dict.dir();
        target = "./" + QFileInfo(dict.path()).fileName();
    } else if (how == "link") {
        // A symbolic link from another folder to the dictionary.
        target = elsewhere.filePath("link.tsv");
        QVERIFY(QFile::link(dict.path(), target));
    } else if (how == "hard") {
        // A hard link: the same file under another name in the dictionary's folder.
        target = dict.dir() + "/hard.tsv";
        QCOMPARE(::link(QFile::encodeName(dict.path()).constData(),
                        QFile::encodeName(target).constData()),
                 0);
    } else if (how == "journal" || how == "wal") {
        target = dict.path() + "-" + how; // not there yet: refused by its name
    } else if (how == "backup") {
        // A copy of the dictionary under the upgrade's backup name, ".v0.bak".
        target = dict.path() + ".v0.bak";
        QVERIFY(QFile::copy(dict.path(), target));
    } else if (how == "folder") {
        target = elsewhere.filePath("folder");
        QVERIFY(QDir().mkpath(target));
    } else if (how == "socket") {
        target = elsewhere.filePath("socket");
        // A local server listening at the path makes a socket there, open to this user only.
        socket = std::make_unique<QLocalServer>();
        socket->setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(socket->listen(target));
    } else if (how.startsWith("fifo")) {
        target = elsewhere.filePath("fifo");
        // A fifo that nobody opens for reading.
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    }
    QStringList arguments;
    for (const QString& argument : command)
        arguments << (argument == "@"          ? target
                      : argument == "@nowhere" ? elsewhere.filePath("nowhere")
                                               : argument);
    // --dictionary names the dictionary on the command line as well as in the environment.
    arguments << "--dictionary" << dict.path();
    const Run run =
        runProgram(QStringLiteral(PELINART_DICT_TOOL), arguments, dict.path(), nullptr, workingDir);
    // Exit 2 on one line of standard error, the dictionary's bytes unchanged, no journal beside
    // it, and the dictionary still opens with its entry.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(fileHash(dict.path()), before);
    QVERIFY(!QFile::exists(dict.path() + "-journal"));
    const QFileInfo afterwards(target);
    // A socket, a fifo or a folder must still be one, not replaced by a regular file.
    if (how == "socket" || how.startsWith("fifo") || how == "folder")
        QVERIFY(!afterwards.isFile()); // still what it was
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    QCOMPARE(characters(db, "nam"), QStringList{"南:south"});
}

// A pipe with a reader and a character device are written through, never
// replaced by a file: the reader gets the export, a full device fails the
// export with the reason.
void DictionaryToolTest::writesThroughPipesAndDevices_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("export to a pipe") << "fifo" << QStringList{"export", "@"};
    QTest::newRow("ime-data to a pipe") << "fifo" << QStringList{"ime-data", "--output", "@"};
    QTest::newRow("export to a null device") << "null" << QStringList{"export", "@"};
    QTest::newRow("ime-data to a null device")
        << "null" << QStringList{"ime-data", "--output", "@"};
    QTest::newRow("export to a full device") << "full" << QStringList{"export", "@"};
}

void DictionaryToolTest::writesThroughPipesAndDevices() {
    QFETCH(QString, kind);
    QFETCH(QStringList, command);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    QTemporaryDir dir;
    // The target is named after its kind: fifo, null or full.
    const QString target = dir.filePath(kind);
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else {
        // A device node of our own, never the system's /dev/null: only root
        // may make one, and only root could have a device node replaced.
        if (::geteuid() != 0)
            QSKIP("making a character device (mknod) needs root");
        // Major 1, minor 3 and minor 7 are the Linux null and full devices: writes to the first
        // are thrown away, writes to the second fail with no space left.
        const dev_t device = kind == "null" ? makedev(1, 3) : makedev(1, 7);
        QCOMPARE(::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0600, device), 0);
    }
    // The reader of the pipe: a process that copies it to a file.
    QProcess reader;
    const QString received = dir.filePath("received");
    if (kind == "fifo") {
        // cat's open of the fifo waits until a writer opens it. The two paths go in as $0 and $1,
        // so the shell never parses them as text.
        reader.start("/bin/sh", {"-c", "cat \"$0\" > \"$1\"", target, received});
        QVERIFY(reader.waitForStarted());
    }
    QStringList arguments;
    for (const QString& argument : command)
        arguments << (argument == "@" ? target : argument);
    arguments << "--dictionary" << dict.path();
    // The reader may not have opened the pipe yet: the tool then refuses at
    // once; try again until it is there.
    Run run;
    // Up to 100 tries 50 ms apart, about five seconds, until the reader has the pipe open.
    for (int attempt = 0; attempt < 100; ++attempt) {
        run = runProgram(QStringLiteral(PELINART_DICT_TOOL), arguments, dict.path());
        if (!run.err.contains("no program is reading"))
            break;
        QTest::qWait(50);
    }
    struct stat info {};
    // lstat, not stat, so the check sees the path itself: still a fifo or a character device,
    // never a file that took its place.
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &info), 0);
    QVERIFY(kind == "fifo" ? S_ISFIFO(info.st_mode) : S_ISCHR(info.st_mode));
    if (kind == "full") {
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("No space left"), qPrintable(run.err));
        return;
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    if (kind == "fifo") {
        // The reader ends when the tool closes its end of the pipe; its file then holds what came
        // through.
        QVERIFY(reader.waitForFinished(60000));
        QFile file(received);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray got = file.readAll();
        // An export starts with its header and first entry; ime-data output starts with the bytes
        // PLNIDX03.
        QVERIFY(command.first() == "export" ? got.startsWith("viet\than\tnghia\nnam\t南\tsouth\n")
                                            : got.startsWith("PLNIDX03"));
    }
}

// The export is written beside the target and renamed over it: nothing else
// is left in the folder, and a target that cannot be replaced keeps its text.
void DictionaryToolTest::exportLeavesNoHalfFile() {
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    QTemporaryDir out;
    const QString list = out.filePath("list.tsv");
    write(list, "old text\n");
    Run run = runTool({"export", list}, dict.path());
    QCOMPARE(run.exitCode, 0);
    // Only list.tsv, hidden files included, so no temporary file beside it survived the export.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.tsv"});

    write(list, "old text\n");
    // The folder can be read and searched but not written: list.tsv itself stays writable, yet no
    // new file can be made beside it for the rename.
    QVERIFY(QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner));
    run = runTool({"export", list}, dict.path());
    // Write permission comes back before any check, so a failed check does not leave a folder that
    // QTemporaryDir cannot clear.
    QVERIFY(
        QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (::geteuid() != 0) { // root writes anywhere
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("cannot write"), qPrintable(run.err));
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old text\n"));
    }
}

void DictionaryToolTest::refusesListsThatAreNotFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a device") << "/dev/zero"
                              << "is a device";
    QTest::newRow("a folder") << "folder"
                              << "is a folder";
    QTest::newRow("a missing file") << "missing"
                                    << "does not exist";
    QTest::newRow("a loop of links") << "loop"
                                     << "loop of symbolic links";
}

void DictionaryToolTest::refusesListsThatAreNotFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    // A kind that no case below replaces is used as the path itself, as /dev/zero is.
    QString list = kind;
    if (kind == "folder") {
        list = dict.dir();
    } else if (kind == "missing") {
        list = dict.dir() + "/none.tsv";
    } else if (kind == "loop") {
        // a.tsv points to b.tsv and b.tsv back to a.tsv; the first link is made while b.tsv does
        // not exist yet.
        list = dict.dir() + "/a.tsv";
        QVERIFY(QFile::link(dict.dir() + "/b.tsv", list));
        QVERIFY(QFile::link(list, dict.dir() + "/b.tsv"));
    }
    const Run run = runTool({"import", list}, dict.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1); // said once
    QCOMPARE(fileHash(dict.path()), before);
}

void DictionaryToolTest::readsStandardInput() {
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray list = "viet\than\tnghia\nnôm\t喃\tto chatter\n";
    // "-" reads the list from standard input, here the header and one entry.
    const Run run =
        runProgram(QStringLiteral(PELINART_DICT_TOOL), {"import", "-"}, dict.path(), &list);
    QCOMPARE(run.exitCode, 0);
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    QCOMPARE(characters(db, "nôm"), QStringList{"喃:to chatter"});
    // Closed so that the next import is not refused as held by this process, as
    // buildLeavesAHeldDictionaryAlone shows a held dictionary is.
    db.close();

    // NUL bytes on standard input are read as bytes, not as the end of a line.
    const QByteArray zeros(100 * 1024, '\0');
    const QByteArray before = fileHash(dict.path());
    const Run run2 =
        runProgram(QStringLiteral(PELINART_DICT_TOOL), {"import", "-"}, dict.path(), &zeros);
    QCOMPARE(run2.exitCode, 2);
    QVERIFY2(run2.err.contains("(standard input):1: the line is longer than 65536 bytes"),
             qPrintable(run2.err));
    QCOMPARE(fileHash(dict.path()), before);
}

// A line longer than 64 KiB is a bad line, not a reason to hold it all; after
// 100 bad lines the rest is not read.
void DictionaryToolTest::reportsLongLinesAndStops() {
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    const QString list = dict.dir() + "/list.tsv";
    QByteArray content = "viet\than\tnghia\nnôm\t喃\t" + QByteArray(70 * 1024, 'x') + "\n";
    content += "ok\t好\t" + QByteArray(60 * 1024, 'y') + "\n"; // under the limit
    write(list, content);
    Run run = runTool({"import", list}, dict.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("list.tsv:2: the line is longer than 65536 bytes"),
             qPrintable(run.err));
    QVERIFY(!run.err.contains("list.tsv:3:"));

    content = "viet\than\tnghia\n";
    for (int i = 0; i < 150; ++i)
        content += "one field\n";
    write(list, content);
    run = runTool({"import", list}, dict.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("list.tsv:101:"));
    QVERIFY(!run.err.contains("list.tsv:102:"));
    QVERIFY2(run.err.contains("stopped reading after 100 bad lines"), qPrintable(run.err));
    QCOMPARE(fileHash(dict.path()), before);
}

void DictionaryToolTest::refusesControlCharacters_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("code");
    // The explicit length 8 keeps the NUL inside the data, where a plain literal would end.
    QTest::newRow("NUL") << QByteArray("n\0m\t喃\tx", 8) << "U+0000";
    QTest::newRow("ESC") << QByteArray("nôm\t喃\t\x1b[31mred") << "U+001B";
    QTest::newRow("bell") << QByteArray("nôm\t喃\tring\a") << "U+0007";
    QTest::newRow("DEL") << QByteArray("nôm\x7f\t喃\tx") << "U+007F";
    // U+009B is the two UTF-8 bytes C2 9B; the literal is split so that "31m" is not read as more
    // hex digits of the escape.
    QTest::newRow("C1 CSI") << QByteArray("nôm\t喃\t\xc2\x9b"
                                          "31m")
                            << "U+009B";
    // A CR not followed by LF is a control character, while the CRLF line ends of
    // importsAllOrNothing are accepted.
    QTest::newRow("lone CR") << QByteArray("nôm\t喃\ta\rb") << "U+000D";
}

void DictionaryToolTest::refusesControlCharacters() {
    QFETCH(QByteArray, line);
    QFETCH(QString, code);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    const QString list = dict.dir() + "/list.tsv";
    write(list, "viet\than\tnghia\nok\t好\tgood\n" + line + "\n");
    const Run run = runTool({"import", list}, dict.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("list.tsv:3: a control character (" + code + ")"),
             qPrintable(run.err));
    // The error names the code point, never the ESC byte itself, which a terminal would act on.
    QVERIFY(!run.err.contains(QChar(0x1b)));
    QCOMPARE(fileHash(dict.path()), before);
}

void DictionaryToolTest::lookupEscapesControlCharacters() {
    // Older files may hold anything: what is printed is escaped.
    TestDictionary dict(
        {{{"nam", "南", "south\x1b[2J"}, {"nam", "男", "two\nlines\tand \xc2\x9b"}}, {}, {}, {}});
    const Run run = runLookup({"--dictionary", dict.path(), "nam"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("南\tsouth\\u001B[2J"), qPrintable(run.out));
    QVERIFY2(run.out.contains("男\ttwo\\u000Alines\\u0009and \\u009B"), qPrintable(run.out));
    // Apart from tab and newline, no character below the space and none from U+007F to U+009F may
    // reach the output.
    for (const QChar c : run.out)
        QVERIFY2(c == '\n' || c == '\t' || (c >= ' ' && (c < QChar(0x7f) || c > QChar(0x9f))),
                 qPrintable(QString::number(c.unicode(), 16)));
}

void DictionaryToolTest::exitCodesAreTheSame_data() {
    QTest::addColumn<bool>("lookup");
    QTest::addColumn<QString>("state"); // of the dictionary
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // part of the one line on standard error
    // "@" becomes the dictionary's folder in the test: "@/out.tsv" is out.tsv beside the
    // dictionary.
    const QStringList find{"nam"};
    const QStringList exportTo{"export", "@/out.tsv"};
    // The codes the rows expect: 0 done, 1 nothing found, 2 bad usage, 3 held by the program, 4 a
    // dictionary that is missing, unreadable, damaged or locked by another password.
    QTest::newRow("lookup found") << true << "good" << find << 0 << "";
    QTest::newRow("lookup not found") << true << "good" << QStringList{"zzz"} << 1 << "";
    QTest::newRow("lookup bad option")
        << true << "good" << QStringList{"--bogus"} << 2 << "Unknown option";
    QTest::newRow("lookup no text") << true << "good" << QStringList{} << 2 << "";
    QTest::newRow("lookup help") << true << "good" << QStringList{"--help"} << 0 << "";
    // The tools that only read work while the program runs.
    QTest::newRow("lookup while the program runs") << true << "held" << find << 0 << "";
    QTest::newRow("lookup missing") << true << "missing" << find << 4 << "does not exist";
    QTest::newRow("lookup loop") << true << "loop" << find << 4 << "loop of symbolic links";
    QTest::newRow("lookup wrong password")
        << true << "password" << find << 4 << "password is wrong";
    QTest::newRow("dict export") << false << "good" << exportTo << 0 << "";
    QTest::newRow("dict bad option")
        << false << "good" << QStringList{"--bogus"} << 2 << "Unknown option";
    QTest::newRow("dict bad command") << false << "good" << QStringList{"nothing"} << 2 << "";
    QTest::newRow("dict help") << false << "good" << QStringList{"--help"} << 0 << "";
    QTest::newRow("dict export while the program runs") << false << "held" << exportTo << 0 << "";
    QTest::newRow("dict missing") << false << "missing" << exportTo << 4 << "does not exist";
    QTest::newRow("dict loop") << false << "loop" << exportTo << 4 << "loop of symbolic links";
    QTest::newRow("dict wrong password")
        << false << "password" << exportTo << 4 << "password is wrong";
    const QStringList importFrom{"import", "@/list.tsv"};
    const QStringList check{"check"};
    const QStringList salvage{"export", "--salvage", "@/out.tsv"};
    const QString inUse = "Pelinart is running and holds the dictionary: quit it first";
    QTest::newRow("dict import") << false << "good" << importFrom << 0 << "";
    QTest::newRow("dict import in use") << false << "held" << importFrom << 3 << inUse;
    QTest::newRow("dict check") << false << "good" << check << 0 << "";
    QTest::newRow("dict check while the program runs") << false << "held" << check << 0 << "";
    QTest::newRow("dict check damaged") << false << "damaged" << check << 4 << "";
    QTest::newRow("dict check missing") << false << "missing" << check << 4 << "does not exist";
    QTest::newRow("dict salvage") << false << "good" << salvage << 0 << "";
    QTest::newRow("dict salvage in use") << false << "held" << salvage << 3 << inUse;
    QTest::newRow("dict salvage wrong password")
        << false << "password" << salvage << 4 << "password is wrong";
    // The damage lies in an index that reading every entry never touches.
    QTest::newRow("dict salvage damaged index") << false << "damaged" << salvage << 0 << "";
    QTest::newRow("lookup damaged index") << true << "damaged" << find << 0 << "";
}

void DictionaryToolTest::exitCodesAreTheSame() {
    QFETCH(bool, lookup);
    QFETCH(QString, state);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    QString path = dict.path();
    QByteArray password;
    // Made in every row but opened only for "held", so the other rows run without a holder.
    store::DictionaryDb holder(dict.path(), TestDictionary::password());
    if (state == "held") {
        QVERIFY(holder.openDictionary().ok);              // as the running program does
        // savePicks writes while the dictionary is held, so readers are tested against a
        // dictionary the program has changed.
        QVERIFY(holder.savePicks({{"nam", "南", 1}}).ok); // and after it wrote
    } else if (state == "missing") {
        // The tool gets a path in the dictionary's folder where no file is.
        path = dict.dir() + "/none.dat";
    } else if (state == "loop") {
        path = dict.dir() + "/a.dat";
        QVERIFY(QFile::link(dict.dir() + "/b.dat", path));
        QVERIFY(QFile::link(path, dict.dir() + "/b.dat"));
    } else if (state == "password") {
        // Passed to the tool through PELINART_PASSWORD by runProgram.
        password = "not the password";
    } else if (state == "damaged") {
        QVERIFY(damagePage(dict.path(), 0));
    }
    // "@" becomes the dictionary's folder, e.g. "@/out.tsv" turns into <folder>/out.tsv.
    for (QString& argument : arguments)
        argument.replace("@", dict.dir());
    // The list the import rows read, written in every row.
    write(dict.dir() + "/list.tsv", "viet\than\tnghia\nnôm\t喃\tto chatter\n");
    const Run run = runProgram(lookup ? QStringLiteral(PELINART_LOOKUP_TOOL)
                                      : QStringLiteral(PELINART_DICT_TOOL),
                               arguments, path, nullptr, QString(), password);
    QVERIFY2(run.exitCode == exitCode, qPrintable(QString::number(run.exitCode) + run.err));
    if (!said.isEmpty()) {
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1); // once, not a log line and a message
    }
    if (state == "held" && exitCode == 0) {
        // What was read is what the program holds, its choice included.
        if (lookup) {
            QVERIFY2(run.out.contains("南"), qPrintable(run.out));
        } else if (arguments.first() == "export") {
            QFile out(dict.dir() + "/out.tsv");
            QVERIFY(out.open(QIODevice::ReadOnly));
            // The export ends with the entries, then a [picks] section with its own header and the
            // held program's pick nam 南 1.
            QVERIFY(
                out.readAll().endsWith("nam\t南\tsouth\n[picks]\nviet\than\tcount\nnam\t南\t1\n"));
        } else {
            QVERIFY2(run.out.contains("the dictionary is sound"), qPrintable(run.out));
        }
    }
    if (arguments.contains("--help")) {
        // --help of either tool lists the exit codes, 5 included.
        QVERIFY2(run.out.contains("Exit status: 0 done, 1 nothing found, 2 bad usage, 3"),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains("5 export --salvage saved only part"), qPrintable(run.out));
    }
}

// A backup keeps the learned choices as well as the entries, and import
// brings them back without lowering a count already higher.
void DictionaryToolTest::exportKeepsLearnedChoices() {
    TestDictionary dict({{{"nam", "南", "south"}, {"người", "𠊛", ""}}, {}, {}, {}});
    {
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        // Three picks, one of them for a pair with no entry and with a tab in its reading; the
        // export still counts 3 learned choices.
        QVERIFY(db.savePicks({{"nam", "南", 3}, {"người", "𠊛", 7}, {"a\tb", "字", 1}}).ok);
    }
    const QString list = dict.dir() + "/backup.tsv";
    Run run = runTool({"export", list}, dict.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("2 entries and 3 learned choices"), qPrintable(run.out));
    QFile file(list);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The pick with a tab in its reading is escaped as entries are, "a\\tb", and the picks come in
    // the order a, nam, người.
    QCOMPARE(file.readAll(), QByteArray("viet\than\tnghia\nnam\t南\tsouth\nngười\t𠊛\t\n"
                                        "[picks]\nviet\than\tcount\na\\tb\t字\t1\nnam\t南\t3\n"
                                        "người\t𠊛\t7\n"));

    TestDictionary other;
    {
        store::DictionaryDb db(other.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        QVERIFY(db.savePicks({{"nam", "南", 5}}).ok); // higher: kept
    }
    run = runTool({"import", list}, other.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    store::DictionaryDb db(other.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    QCOMPARE(characters(db, "người"), QStringList{"𠊛:"});
    // nam keeps 5 over the backup's 3; the other two picks come from the backup as they were.
    QCOMPARE(picksText(picksOf(db)), QString("a\tb:字:1 nam:南:5 người:𠊛:7"));

    // Bad pick lines are bad lines like any other.
    write(list, "viet\than\tnghia\n[picks]\nviet\than\tcount\nnam\t南\tmany\nnam\t南\n");
    run = runTool({"import", list}, other.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("backup.tsv:4:") && run.err.contains("backup.tsv:5:"),
             qPrintable(run.err));
}

// A reading is a syllable or a short word: a longer text is refused at once,
// before the dictionary is read.
void DictionaryToolTest::lookupRefusesLongTexts_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("exitCode");
    // 64 characters are taken but match nothing (exit 1); 65 and more are refused with exit 2 and
    // one line of error.
    QTest::newRow("64 characters") << 64 << 1;
    QTest::newRow("65 characters") << 65 << 2;
    QTest::newRow("100,000 characters") << 100000 << 2;
}

void DictionaryToolTest::lookupRefusesLongTexts() {
    QFETCH(int, length);
    QFETCH(int, exitCode);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    QString text;
    // Fills with "hoà " to the length, cuts one off and ends with x: for 64, sixteen "hoà " make
    // 64, the cut leaves 63, and x makes 64 again.
    while (text.size() < length)
        text += u"hoà "_qs;
    text.truncate(length - 1);
    text += u'x'; // no blank at the end to trim
    const Run run = runLookup({"--dictionary", dict.path(), text});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    if (exitCode == 2) {
        QVERIFY2(run.err.contains("longer than 64 characters"), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
    }
}

// The options a user gives come first; those only the building of the
// bundled dictionary takes stand apart after them.
void DictionaryToolTest::helpPutsBuildOptionsApart() {
    TestDictionary dict;
    const Run run = runTool({"--help"}, dict.path());
    QCOMPARE(run.exitCode, 0);
    // users is the text from "Options:" up to the build-only heading, builds everything after it.
    const qsizetype options = run.out.indexOf("Options:");
    const qsizetype buildOnly = run.out.indexOf("Options of build alone");
    QVERIFY2(options >= 0 && buildOnly > options, qPrintable(run.out));
    const QString users = run.out.mid(options, buildOnly - options);
    const QString builds = run.out.mid(buildOnly);
    for (const char* option : {"--dictionary", "--salvage", "--output"})
        QVERIFY2(users.contains(option) && !builds.contains(option), option);
    for (const char* option : {"--unihan <dir>", "--table", "--usage", "--words", "--preferred",
                               "--essay", "--radical-names", "--glosses", "--signals"})
        QVERIFY2(builds.contains(option) && !users.contains(option), option);
    // The build-only part also gives the Unihan folder's default.
    QVERIFY(builds.contains("[default: /usr/share/unicode]"));
}

// While one tool reads, others read beside it; a writer waits a moment for
// the reader and then says the dictionary is in use, changing nothing.
void DictionaryToolTest::readersRunTogether() {
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    QProcess reader;
    // This binary run with --hold-reading stays inside a read of the dictionary until its input
    // closes (see holdReading).
    reader.start(QCoreApplication::applicationFilePath(), {"--hold-reading", dict.path()});
    QVERIFY(reader.waitForReadyRead(10000));
    // "ready" is written from inside the read, so each run below meets a reader that holds the
    // dictionary.
    QCOMPARE(reader.readLine().trimmed(), QByteArray("ready"));

    Run run = runLookup({"nam"}, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.contains("南"));
    run = runTool({"export", dict.dir() + "/out.tsv"}, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = runTool({"check"}, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.contains("the dictionary is sound"));
    const QString list = dict.dir() + "/list.tsv";
    write(list, "viet\than\tnghia\nnôm\t喃\tto chatter\n");
    run = runTool({"import", list}, dict.path());
    // Import writes, so it is refused with exit 3 while the reader holds.
    QCOMPARE(run.exitCode, 3);
    // Told which program holds it, not that Pelinart runs.
    QVERIFY2(run.err.contains(QStringLiteral("Another program (test_dictionary, process %1)")
                                  .arg(reader.processId())),
             qPrintable(run.err));
    QCOMPARE(fileHash(dict.path()), before);

    // Closing its input returns the reader's readAll; the walk then finishes and it exits 0.
    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.exitCode(), 0);
    // With the reader gone the same import goes through.
    run = runTool({"import", list}, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
}

// Flipped bytes in a page that no look-up reads: look-ups go on finding
// their characters, the check finds the damage.
void DictionaryToolTest::checkFindsDamageLookUpsNeverRead() {
    // 500 numbered entries under nam.
    TestDictionary dict({TestDictionary::numberedEntries("nam", 500), {}, {}, {}});
    Run run = runTool({"check"}, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(dict.path() + ": the dictionary is sound"), qPrintable(run.out));

    QVERIFY(damagePage(dict.path(), 0));
    run = runLookup({"nam"}, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // All 500 are still found after the damage.
    QVERIFY(run.out.contains("500 characters"));
    run = runTool({"check"}, dict.path());
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains(dict.path() + " is damaged"), qPrintable(run.err));
    QVERIFY(run.err.contains("pelinart-dict export --salvage FILE"));
    // The damage is told on standard error alone, with the salvage command to run.
    QVERIFY(run.out.isEmpty());
}

// A damaged page in the middle of the entries: export refuses and leaves the
// target alone, export --salvage writes every entry around the damage and the
// learned choices, says what it skipped, and ends with 5.
void DictionaryToolTest::salvageSavesWhatCanBeRead() {
    constexpr int count = 2000;
    std::vector<store::DictEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({QStringLiteral("reading %1").arg(i), "字",
                           "a meaning long enough to fill a page " + QString(60, 'x')});
    TestDictionary dict({entries, {}, {}, {}});
    {
        store::DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        QVERIFY(db.savePicks({{"reading 1", "字", 3}}).ok);
    }
    const QString list = dict.dir() + "/saved.tsv";
    // On a sound dictionary salvage and plain export must write the same bytes, which the hash
    // comparison below checks.
    Run run = runTool({"export", "--salvage", list}, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QFile whole(list);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray sound = whole.readAll();
    whole.close();
    run = runTool({"export", list}, dict.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(fileHash(list), QCryptographicHash::hash(sound, QCryptographicHash::Sha256));

    QVERIFY(damagePage(dict.path(), 150));
    write(list, "old text\n");
    // After the damage a plain export ends with 4, points to --salvage and leaves the target's old
    // text.
    run = runTool({"export", list}, dict.path());
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains("export --salvage"), qPrintable(run.err));
    QCOMPARE(fileHash(list), QCryptographicHash::hash("old text\n", QCryptographicHash::Sha256));

    run = runTool({"export", "--salvage", list}, dict.path());
    // Salvage ends with 5, saying pages were unreadable and naming the partial file.
    QCOMPARE(run.exitCode, 5);
    QVERIFY2(run.err.contains("pages cannot be read"), qPrintable(run.err));
    QVERIFY(run.err.contains("Only part of the dictionary was saved to " + list));
    QFile saved(list);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    // The first and last entries survive, and so does the pick.
    QVERIFY(lines.contains("reading 0\t字\ta meaning long enough to fill a page " +
                           QByteArray(60, 'x')));
    QVERIFY(lines.contains("reading 1999\t字\ta meaning long enough to fill a page " +
                           QByteArray(60, 'x')));
    QVERIFY(lines.contains("reading 1\t字\t3"));
    const qsizetype kept = lines.count() - 5; // header, picks section, last line break
    // Between 1961 and 1999 entries kept: something lost, but fewer than 40.
    QVERIFY2(kept > count - 40 && kept < count, qPrintable(QString::number(kept)));
    QVERIFY2(run.out.contains(QStringLiteral("saved %1 entries and 1 learned choices").arg(kept)),
             qPrintable(run.out));

    // What was saved imports into a fresh dictionary.
    TestDictionary fresh;
    run = runTool({"import", list}, fresh.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Every entry salvage kept imports again, and the count reported matches.
    QVERIFY(run.out.contains(QStringLiteral("imported %1 entries").arg(kept)));
}

namespace {

// Input that never ends: a head, then a unit over and over.
class EndlessInput : public QIODevice {
public:
    EndlessInput(QByteArray head, QByteArray unit)
        : head_(std::move(head)), unit_(std::move(unit)) {
        // Opened at construction, so readWordList can read it at once.
        open(ReadOnly);
    }
    // Sequential like a pipe: no size and no seeking, so a reader cannot learn how much is left.
    bool isSequential() const override { return true; }
    qint64 handedOut() const { return handedOut_; }

protected:
    // Fills every byte asked for, the head first and then the unit over and over: head "ab" with
    // unit "x" gives a, b, x, x and on. A read never returns less than asked, so the input never
    // ends.
    qint64 readData(char* data, qint64 size) override {
        for (qint64 i = 0; i < size; ++i, ++handedOut_) {
            const qint64 at = handedOut_ - head_.size();
            data[i] = at < 0 ? head_[handedOut_] : unit_[at % unit_.size()];
        }
        return size;
    }
    // Writing is refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head_;
    QByteArray unit_;
    qint64 handedOut_ = 0;
};

} // namespace

void DictionaryToolTest::endlessInputEnds_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("line"); // where the reading stops
    QTest::addColumn<QString>("said");
    const QByteArray header = "viet\than\tnghia\n";
    QTest::newRow("zeros") << QByteArray() << QByteArray(1, '\0') << 1 << "longer than 65536";
    QTest::newRow("a line without end") << header << QByteArray("x") << 2 << "longer than 65536";
    QTest::newRow("bad lines") << QByteArray() << QByteArray("one field\n") << 100
                               << "expected 3 tab-separated fields";
    QTest::newRow("good lines") << header << QByteArray("nôm\t喃\tx\n") << 1001
                                << "more than 1000 lines";
}

void DictionaryToolTest::endlessInputEnds() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, unit);
    QFETCH(int, line);
    QFETCH(QString, said);
    EndlessInput input(head, unit);
    tools::WordListLimits limits;
    // Lowered from its default so the good-lines row stops after a thousand lines.
    limits.maxLines = 1000;
    const tools::ParsedWordList parsed = tools::readWordList(input, limits);
    // Every row must end by a limit, never by an end of input that does not come.
    QVERIFY(parsed.stoppedEarly);
    QCOMPARE(parsed.problems.back().line, line);
    QVERIFY2(parsed.problems.back().what.contains(said), qPrintable(parsed.problems.back().what));
    // Read a block past the line that stopped it, no more.
    QVERIFY2(input.handedOut() < 4 * 64 * 1024, qPrintable(QString::number(input.handedOut())));

    if (line != 1)
        return;
    // The tool itself, fed by a process that writes zeros for ever.
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    QProcess zeros;
    QProcess tool;
    // cat's output goes straight into the tool's standard input.
    zeros.setStandardOutputProcess(&tool);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PELINART_DICTIONARY", dict.path());
    tool.setProcessEnvironment(env);
    zeros.start("/bin/cat", {"/dev/zero"});
    tool.start(QStringLiteral(PELINART_DICT_TOOL), {"import", "-"});
    // cat never ends by itself, so it is killed once the tool is done or has timed out; a tool
    // that did not finish is killed before the verdict.
    const bool finished = tool.waitForFinished(60000);
    zeros.kill();
    zeros.waitForFinished();
    if (!finished) {
        tool.kill();
        tool.waitForFinished();
    }
    QVERIFY(finished);
    QCOMPARE(tool.exitCode(), 2);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QVERIFY2(err.contains("(standard input):1: the line is longer than 65536 bytes"),
             qPrintable(err));
    // The tool names the line where it stopped and imports nothing.
    QVERIFY2(err.contains("stopped reading at line 1; nothing imported"), qPrintable(err));
    QCOMPARE(fileHash(dict.path()), before);
}

// The test binary doubles as a tool that reads: "--hold-reading FILE" stays
// in the middle of reading the dictionary until its input closes.
int holdReading(const QString& path) {
    // Opened with read-only sharing, as the reading tools open the dictionary.
    store::DictionaryDb db(path, TestDictionary::password(), store::Sharing::ReadOnly);
    if (!db.openDictionary().ok)
        return 1;
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    bool first = true;
    // Only the first entry waits: std::exchange hands back the old true and stores false, so later
    // entries pass straight through. While it waits, the walk, and with it the read, stays open.
    const store::QueryStatus status = db.forEachEntry([&](const store::DictEntry&) {
        if (!std::exchange(first, false))
            return;
        out.write("ready\n");
        out.flush();
        // Returns when the parent closes this child's standard input.
        in.readAll();
    });
    return status == store::QueryStatus::Done ? 0 : 1;
}

void DictionaryToolTest::readersUndoAnInterruptedChange_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QStringList>("command");
    // Five reading tools after each of two killed writers, an import and a password change: ten
    // rows.
    for (const char* writer : {"import", "password"}) {
        // "@lookup" runs the look-up tool instead of the dictionary tool and is not passed on;
        // "@out" becomes a path in a new folder.
        QTest::addRow("%s killed, then look-up", writer) << writer << QStringList{"@lookup", "nam"};
        QTest::addRow("%s killed, then check", writer) << writer << QStringList{"check"};
        QTest::addRow("%s killed, then export", writer) << writer << QStringList{"export", "@out"};
        QTest::addRow("%s killed, then salvage", writer)
            << writer << QStringList{"export", "--salvage", "@out"};
        QTest::addRow("%s killed, then ime-data", writer)
            << writer << QStringList{"ime-data", "--output", "@out"};
    }
}

// A writer killed in the middle of its change leaves a journal beside the
// file. Every tool that only reads (the ones a user is told to run when
// something went wrong) undoes the change first, under the writers' lock
// and with the password in force before it, says so, and works.
void DictionaryToolTest::readersUndoAnInterruptedChange() {
    QFETCH(QString, writer);
    QFETCH(QStringList, command);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    // The interrupted writer takes the dictionary, its current password and, for a password
    // change, the new one.
    QStringList writerArguments{writer, dict.path(), QString::fromUtf8(TestDictionary::password())};
    if (writer == "password")
        writerArguments << "a new password";
    QProcess killed;
    killed.start(QStringLiteral(PELINART_INTERRUPTED_WRITER), writerArguments);
    QVERIFY(killed.waitForFinished(60000));
    // CrashExit means the writer died of its own SIGKILL; anything else prints its standard error,
    // which says why.
    QVERIFY2(killed.exitStatus() == QProcess::CrashExit, killed.readAllStandardError().constData());
    const QString journal = dict.path() + "-journal";
    // A non-empty journal beside the file is the state the reading tools must undo.
    QVERIFY(QFileInfo(journal).size() > 0);

    QTemporaryDir out;
    QStringList arguments;
    QString program = QStringLiteral(PELINART_DICT_TOOL);
    for (const QString& argument : command) {
        if (argument == "@lookup")
            program = QStringLiteral(PELINART_LOOKUP_TOOL);
        else
            arguments << (argument == "@out" ? out.filePath("out") : argument);
    }
    const Run run = runProgram(program, arguments, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The reading tool says the interrupted change was undone and then does its work, exit 0.
    QVERIFY2(run.err.contains("was interrupted before it was finished; it was undone"),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(journal));
    // The old password still opens the dictionary, so a killed password change was undone, not
    // left half done.
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    QCOMPARE(characters(db, "nam"), QStringList{"南:south"});
    // None of the killed import's entries remain, and the full check finds the file sound.
    QCOMPARE(characters(db, "killed0"), QStringList());
    QCOMPARE(db.checkIntegrity(store::DictionaryDb::CheckDepth::Full).verdict,
             store::IntegrityResult::Verdict::Sound);
}

// An imported count past the largest kept is kept as the largest.
void DictionaryToolTest::countsSaturate() {
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    QTemporaryDir dir;
    const QString list = dir.filePath("list.tsv");
    // 2147483647 is the largest 32-bit signed integer, 99999999999 is past it and 10^24 is past
    // any 64-bit integer; every one is expected back as Pick::maxCount.
    write(list, "viet\than\tnghia\n[picks]\nviet\than\tcount\nnam\t南\t2147483647\n"
                "nam\t男\t99999999999\nnam\t喃\t1000000000000000000000000\n");
    const Run run = runTool({"import", list}, dict.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    store::DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    const QString max = QString::number(store::Pick::maxCount);
    // Sorted by reading and character: 南 (U+5357), 喃 (U+5583), 男 (U+7537).
    QCOMPARE(picksText(picksOf(db)), "nam:南:" + max + " nam:喃:" + max + " nam:男:" + max);
}

// A list larger than an import holds in memory is refused before it is read,
// and a pipe that goes on past that size is stopped there.
void DictionaryToolTest::refusesListsTooLarge() {
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    const QByteArray before = fileHash(dict.path());
    QTemporaryDir dir;
    const QString list = dir.filePath("huge.tsv");
    {
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("viet\than\tnghia\n");
        // Resizing past the header makes a sparse file one byte over the default maxBytes, so only
        // its size can have it refused.
        QVERIFY(file.resize(tools::WordListLimits{}.maxBytes + 1)); // sparse: nothing to read
    }
    const Run run = runTool({"import", list}, dict.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("larger than 64 MiB"), qPrintable(run.err));
    QCOMPARE(fileHash(dict.path()), before);

    // Many short valid lines through a pipe: stopped at the size, not at the end.
    QByteArray text = "viet\than\tnghia\n";
    // 81920 lines of 14 bytes each, about 1.1 MB, well over the 256 KiB set below.
    for (int i = 0; i < 20 * 4096; ++i)
        text += "nam\t南\tsouth\n";
    QBuffer input(&text);
    QVERIFY(input.open(QIODevice::ReadOnly));
    tools::WordListLimits limits;
    limits.maxBytes = 256 * 1024;
    const tools::ParsedWordList parsed = tools::readWordList(input, limits);
    // Stopped by the size limit, not by reaching the end of the buffer.
    QVERIFY(parsed.stoppedAtLimit);
    QVERIFY2(parsed.problems.back().what.contains("larger than"),
             qPrintable(parsed.problems.back().what));
}

// A file name holding an escape sequence reaches the terminal escaped, as
// look-up texts do, in every message that names it.
void DictionaryToolTest::namesReachTheTerminalEscaped() {
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    QTemporaryDir dir;
    // The name holds two terminal control sequences beginning with ESC and ending with a BEL.
    const QString hostile = dir.filePath("list\x1b[2J\x1b]0;owned\x07.tsv");
    // The file does not exist yet, so import fails with 2 and must name it escaped.
    const Run missing = runTool({"import", hostile}, dict.path());
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(!missing.err.contains(QChar(0x1b)), qPrintable(missing.err));
    QVERIFY2(missing.err.contains("list\\u001B[2J\\u001B]0;owned\\u0007.tsv"),
             qPrintable(missing.err));
    // Export makes the file under that exact name and reports it with no ESC.
    const Run exported = runTool({"export", hostile}, dict.path());
    QCOMPARE(exported.exitCode, 0);
    QVERIFY(!exported.out.contains(QChar(0x1b)));
    QVERIFY(QFile::exists(hostile));
    // The file now holds a word list, not a dictionary, so look-up fails with 4 and names it
    // without ESC.
    const Run lookedUp = runLookup({"nam"}, hostile);
    QCOMPARE(lookedUp.exitCode, 4);
    QVERIFY(!lookedUp.err.contains(QChar(0x1b)));
}

// The glosses written in data/meanings go into a table of their own: `dict`
// holds exactly what it held without them, a gloss of a pair the dictionary
// lacks is counted and left out, and every gloss of the file that names a
// pair of the bundled dictionary is there.
void DictionaryToolTest::glossesGoInATableOfTheirOwn() {
    QTemporaryDir dir;
    writeUnihan(dir.path());
    const QString glosses = dir.filePath("glosses.tsv");
    write(glosses, "# reading\tcharacter\tgloss\n"
                   "nam\t南\tphương nam, phía nam\n"
                   "hòa\t和\thoà hợp, êm thuận\n" // the newer tone placement: brought to hoà
                   "zzz\t南\tnot a pair of the dictionary\n");
    const QString with = dir.filePath("with.dat"), without = dir.filePath("without.dat");
    // Built once with the glosses and once without; the dict table must be the same row for row.
    Run run = runTool({"build", "--output", with, "--unihan", dir.path(), "--glosses", glosses});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The zzz line names a pair the dictionary lacks: it is counted apart and left out, so two
    // rows reach the table.
    QVERIFY2(run.out.contains("2 Vietnamese glosses (1 of pairs not in the dictionary)"),
             qPrintable(run.out));
    run = runTool({"build", "--output", without, "--unihan", dir.path()});
    QCOMPARE(run.exitCode, 0);
    // Opens the file read-only with the built-in key and returns column 0 of every row; a failed
    // open gives an empty list.
    const auto rows = [](const QString& path, const char* query) {
        sqlite3* raw = nullptr;
        QStringList out;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK)
            return out;
        store::SqliteHandle handle(raw);
        const QByteArray key = secrets::BuiltinPassword::value();
        sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
        store::Statement statement(raw, query);
        while (statement.step() == SQLITE_ROW)
            out << statement.text(0);
        return out;
    };
    const char* glossRows = "select viet || ' ' || han || ' ' || gloss from glosses order by viet";
    QCOMPARE(rows(with, glossRows),
             (QStringList{"hoà 和 hoà hợp, êm thuận", "nam 南 phương nam, phía nam"}));
    QCOMPARE(rows(without, glossRows), QStringList());
    const char* entryRows = "select viet || ' ' || han || ' ' || nghia from dict order by rowid";
    QCOMPARE(rows(with, entryRows), rows(without, entryRows));

    // The bundled dictionary holds the project's glosses.
    QFile file(QStringLiteral(PELINART_GLOSSES));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int lines = 0;
    // Every line of the project's gloss file that is not a comment, so the bundled table must hold
    // exactly as many rows.
    while (!file.atEnd())
        lines += !file.readLine().startsWith('#');
    const QStringList bundled =
        rows(QStringLiteral(PELINART_BUNDLED_DICTIONARY), "select count(*) from glosses");
    QCOMPARE(bundled.value(0).toInt(), lines);
    QVERIFY(lines > 7000);
    // nam 南 has exactly one gloss in the bundled dictionary.
    QCOMPARE(rows(QStringLiteral(PELINART_BUNDLED_DICTIONARY),
                  "select count(*) from glosses where viet='nam' and han='南'"),
             QStringList{"1"});
}

// --line: the line's characters, then each syllable as a look-up of it alone
// prints it, ordered for the line; - for lines on standard input.
void DictionaryToolTest::lookupConvertsWholeLines() {
    TestDictionaryContent content{
        {{"phương", "方", "square"}, {"nam", "南", "south"}, {"nam", "男", "male"}}, {}, {}, {}};
    // Alone, 南 (500) comes before 男 (400).
    content.weights = {{"nam", "南", 500}, {"nam", "男", 400}};
    TestDictionary dict(content);
    QTemporaryDir dir;
    QFile lines(dir.filePath("lines.tsv"));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    // The context file pairs "phương nam" with 方男 twice, and the test expects 男 before 南 within
    // that line, against the weights.
    lines.write("phương nam\t方男\nphương nam\t方男\n");
    lines.close();
    // Set in this process's environment, which runProgram's copy of it passes to every tool until
    // it is unset at the end.
    qputenv("PELINART_CONTEXT", QFile::encodeName(lines.fileName()));
    const Run run = runLookup({"--line", "phương nam"}, dict.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("方男\nphương: 1 characters\n  1  方\tsquare\n"
                                     "nam: 2 characters\n  1  男\tmale\n  2  南\tsouth\n"));
    // Alone, nam is as it always was.
    QCOMPARE(runLookup({"nam"}, dict.path()).out,
             QStringLiteral("nam: 2 characters\n  1  南\tsouth\n  2  男\tmale\n"));
    // The unknown zzz stays as written in the converted line, the full stop stays, and zzz is said
    // to be missing; exit 1.
    const Run missing = runLookup({"--line", "zzz nam."}, dict.path());
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.out.startsWith("zzz 南.\nzzz: not in the dictionary\nnam: 2 characters\n"),
             qPrintable(missing.out));
    // Three lines: the same line as above, an empty one and nam alone.
    const QByteArray input = "phương nam\n\nnam\n";
    const Run batch =
        runProgram(QStringLiteral(PELINART_LOOKUP_TOOL), {"--line", "-"}, dict.path(), &input);
    QCOMPARE(batch.exitCode, 1); // the empty line found nothing
    const QStringList answers = batch.out.split("\n\n");
    QCOMPARE(answers.size(), 3);
    // The first answer equals the single --line run, less its last newline, which the split took.
    QCOMPARE(answers[0] + "\n", run.out);
    QCOMPARE(answers[1], QStringLiteral("(empty)"));
    QCOMPARE(answers[2], QStringLiteral("南\nnam: 2 characters\n  1  南\tsouth\n  2  男\tmale\n"));
    // A 401-character line is refused with exit 2.
    QCOMPARE(runLookup({"--line", QString(401, 'a')}, dict.path()).exitCode, 2);
    // Unset, so later tests run without the context file.
    qunsetenv("PELINART_CONTEXT");
}

// --read: the line's reading, then each character's readings ordered for the
// line; - for lines of any length on standard input.
void DictionaryToolTest::lookupReadsLinesOfCharacters() {
    TestDictionaryContent content{
        {{"niên", "年", "year"}, {"năm", "年", "year"}, {"trăm", "𤾓", "hundred"}}, {}, {}, {}};
    content.weights = {{"niên", "年", 500}, {"năm", "年", 400}};
    TestDictionary dict(content);
    QTemporaryDir dir;
    QFile lines(dir.filePath("lines.tsv"));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    lines.write("trăm năm\t𤾓年\n");
    lines.close();
    qputenv("PELINART_CONTEXT", QFile::encodeName(lines.fileName()));
    // The full-width comma comes back as "," in the reading line.
    const Run run = runLookup({"--read", "𤾓年，"}, dict.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("trăm năm,\n𤾓: 1 readings\n  1  trăm\thundred\n"
                                     "年: 2 readings\n  1  năm\tyear\n  2  niên\tyear\n"));
    // The unknown 丂 stays as it is in the reading line and is said to be missing; exit 1.
    const Run missing = runLookup({"--read", "丂年"}, dict.path());
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.out.startsWith("丂 năm\n丂: not in the dictionary\n"),
             qPrintable(missing.out));
    // A line far longer than a reading: 3,000 characters (9 KB).
    const QByteArray input = "𤾓年\n" + QString(3000, QChar(0x5E74)).toUtf8() + "\n";
    const Run batch =
        runProgram(QStringLiteral(PELINART_LOOKUP_TOOL), {"--read", "-"}, dict.path(), &input);
    QCOMPARE(batch.exitCode, 0);
    const QStringList answers = batch.out.split("\n\n");
    QCOMPARE(answers.size(), 2);
    QVERIFY(answers[0].startsWith("trăm năm\n"));
    // One reading for each of the 3000 characters, the first of them năm.
    QCOMPARE(answers[1].section('\n', 0, 0).split(' ').size(), 3000);
    QCOMPARE(answers[1].section('\n', 0, 0).split(' ').front(), QStringLiteral("năm"));
    qunsetenv("PELINART_CONTEXT");
}

// An import into the dictionary in use tells the input method of the user's
// entries and picks (never a meaning); one into another dictionary does not;
// with sharing turned off the program's file goes.
void DictionaryToolTest::changesReachTheInputMethod() {
    // Starts with no shared folder, whatever earlier tests left in the common tool home.
    QDir(toolHome().filePath("data/pelinart")).removeRecursively();
    TestDictionary dict({{{"nam", "南", "south"}, {"nam", "男", "male"}}, {}, {}, {}});
    TestDictionary other({{{"nam", "南", "south"}}, {}, {}, {}});
    QTemporaryDir dir;
    const QString list = dir.filePath("list.tsv");
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "viet\than\tnghia\nzzqa\t𠀋\ta secret meaning\n[picks]\nviet\than\tcount\nnam\t男\t4\n");
    file.close();

    // --dictionary names another dictionary than the environment's, so the shared file must not
    // appear.
    const Run elsewhere = runTool({"import", "--dictionary", other.path(), list}, dict.path());
    QVERIFY2(elsewhere.exitCode == 0, qPrintable(elsewhere.err));
    QVERIFY(!QFileInfo::exists(sharedFile("program-share.txt")));
    const Run imported = runTool({"import", list}, dict.path());
    QCOMPARE(imported.exitCode, 0);
    // Not a single warning on standard error.
    QVERIFY2(imported.err.isEmpty(), qPrintable(imported.err));
    const QByteArray shared = contentOf(sharedFile("program-share.txt"));
    // The user's entry and pick reach the shared file, but never the meaning.
    QVERIFY2(shared.contains("entry\tzzqa\t𠀋\n"), shared.constData());
    QVERIFY2(shared.contains("pick\tnam\t男\t4\t"), shared.constData());
    QVERIFY(!shared.contains("secret"));
    // 0x0077 covers the group and other bits of QFile::Permissions, so only the owner may read or
    // write the shared file.
    QCOMPARE(QFileInfo(sharedFile("program-share.txt")).permissions() & 0x0077, 0);

    // Turned off in the program's settings: the next change deletes it.
    {
        // The scope ends the QSettings object, which writes the setting to the file before the
        // tool runs.
        QSettings settings(toolHome().filePath("config/pelinart/pelinart.conf"),
                           QSettings::IniFormat);
        settings.setValue("sharing/withInputMethod", false);
    }
    QFile::remove(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("viet\than\tnghia\nzzqb\t𠀌\tanother\n");
    file.close();
    QCOMPARE(runTool({"import", list}, dict.path()).exitCode, 0);
    QVERIFY(!QFileInfo::exists(sharedFile("program-share.txt")));
    // The setting goes, so later tests share with the input method again.
    QFile::remove(toolHome().filePath("config/pelinart/pelinart.conf"));
}

// The input method's picks of the program's generation count in a look-up
// and an export of the dictionary in use, added to the dictionary's own.
void DictionaryToolTest::inputMethodPicksCount() {
    QDir(toolHome().filePath("data/pelinart")).removeRecursively();
    QVERIFY(QDir().mkpath(toolHome().filePath("data/pelinart")));
    TestDictionaryContent content{
        {{"nam", "南", "south"}, {"nam", "男", "male"}, {"nam", "喃", "murmur"}}, {}, {}, {}};
    content.weights = {{"nam", "南", 9}, {"nam", "男", 8}, {"nam", "喃", 7}};
    TestDictionary dict(content);
    // The input method's share file: a header line, its generation and one pick of nam 喃 with
    // count 2.
    const auto writeIme = [](int generation) {
        QFile ime(sharedFile("ime-share.txt"));
        QVERIFY(ime.open(QIODevice::WriteOnly));
        ime.write(QStringLiteral("pelinart-shared 1\ngeneration %1\npick\tnam\t喃\t2\t1765000000\n")
                      .arg(generation)
                      .toUtf8());
    };
    writeIme(0);
    // With generation 0 counted, 喃 is expected first for nam, ahead of its higher-weighted 南 and
    // 男.
    QVERIFY(runLookup({"nam"}, dict.path()).out.contains("  1  喃\t"));
    QTemporaryDir out;
    const QString exported = out.filePath("out.tsv");
    QCOMPARE(runTool({"export", exported}, dict.path()).exitCode, 0);
    // The export lists the input method's pick as nam 喃 2.
    QVERIFY2(contentOf(exported).contains("\nnam\t喃\t2\n"), contentOf(exported).constData());
    // Another dictionary than the one in use knows nothing of them.
    QVERIFY(runLookup({"--dictionary", dict.path(), "nam"}).out.contains("  1  南\t"));
    // A generation the program has not reached (or has left): not counted.
    writeIme(3);
    // Generation 3 is not counted, so 南 is first again.
    QVERIFY(runLookup({"nam"}, dict.path()).out.contains("  1  南\t"));
}

// --meanings vi puts the Vietnamese gloss in the meaning column (the English
// meaning where there is none, the user's own meanings as written); en, and
// no option under an English locale, print the dictionary's meanings.
void DictionaryToolTest::lookupMeaningsInEitherLanguage() {
    TestDictionaryContent content{{{"nam", "南", "south"},
                                   {"nam", "男", "male"},
                                   {"nam", "喃", ""},
                                   {"nam", "侽", "a word"},
                                   {"nam", "男", "my own son"}},
                                  {},
                                  {},
                                  {}};
    content.weights = {{"nam", "南", 500}, {"nam", "男", 400}, {"nam", "喃", 300}};
    content.glosses = {
        {"nam", "南", "phương nam"}, {"nam", "男", "con trai"}, {"nam", "喃", "nói lầm rầm"}};
    TestDictionary dict(content);
    // 男's two rows are joined into "male; my own son", and 喃's empty meaning leaves nothing after
    // the tab.
    const QString english = "nam: 4 characters\n  1  南\tsouth\n  2  男\tmale; my own son\n"
                            "  3  喃\t\n  4  侽\ta word\n";
    QCOMPARE(runLookup({"nam"}, dict.path()).out, english);
    QCOMPARE(runLookup({"--meanings", "en", "nam"}, dict.path()).out, english);
    // vi puts the glosses of 南 and 喃 in place; 男, which has the user's own row, keeps its meanings
    // as written, and 侽, with no gloss, keeps its English.
    const QString vietnamese = "nam: 4 characters\n  1  南\tphương nam\n  2  男\tmale; my own son\n"
                               "  3  喃\tnói lầm rầm\n  4  侽\ta word\n";
    const Run vi = runLookup({"--meanings", "vi", "nam"}, dict.path());
    QCOMPARE(vi.exitCode, 0);
    QCOMPARE(vi.out, vietnamese);
    // --by-code lists the rows apart: the dictionary's 男 shows its gloss and the user's row its
    // own meaning.
    QVERIFY2(runLookup({"--meanings", "vi", "--by-code", "nam"}, dict.path())
                 .out.contains("  4  男\tcon trai\n  5  男\tmy own son\n"),
             "the user's own row keeps its meaning");
    // A look-up by character shows the gloss beside its reading too.
    QVERIFY(
        runLookup({"--meanings", "vi", "南"}, dict.path()).out.contains("  1  nam\tphương nam\n"));

    // No option: the locale's language.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PELINART_DICTIONARY", dict.path());
    // With LANGUAGE set to vi and no --meanings, the output must be the Vietnamese one.
    env.insert("LANGUAGE", "vi");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PELINART_LOOKUP_TOOL), {"nam"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), vietnamese);

    // A language other than vi or en is refused with 2 and nothing on standard output.
    const Run bad = runLookup({"--meanings", "fr", "nam"}, dict.path());
    QCOMPARE(bad.exitCode, 2);
    QVERIFY2(bad.err.contains("--meanings takes vi or en"), qPrintable(bad.err));
    QVERIFY(bad.out.isEmpty());

    // The bundled dictionary's glosses.
    const Run bundled =
        runLookup({"--meanings", "vi", "南"}, QStringLiteral(PELINART_BUNDLED_DICTIONARY));
    // The bundled dictionary's own gloss for 南.
    QVERIFY2(bundled.out.contains("nam\tphương nam, phía nam"), qPrintable(bundled.out));
}

// pelinart-lookup - answers each line of its input as it would answer that
// text alone, answers apart by one empty line, each as soon as its line came.
void DictionaryToolTest::lookupAnswersEachLineOfInput() {
    TestDictionary dict(
        {{{"nam", "南", "south"}, {"nam", "男", "male"}, {"hoà", "和", ""}}, {}, {}, {}});
    QStringList alone;
    // What each text gives when looked up alone, to compare the batch answers with.
    for (const char* text : {"nam", "南", "zzz"})
        alone << runLookup({text}, dict.path()).out;
    const QString tooLong(70, QLatin1Char('a'));
    // A CRLF line, a character, an empty line, an unknown reading and a 70-letter line.
    const QByteArray input = "nam\r\n南\n\nzzz\n" + tooLong.toUtf8() + "\n";
    const Run run = runProgram(QStringLiteral(PELINART_LOOKUP_TOOL), {"-"}, dict.path(), &input);
    QCOMPARE(run.exitCode, 1); // zzz, the empty line and the long one found nothing
    const QStringList answers = run.out.split("\n\n");
    QCOMPARE(answers.size(), 5);
    QCOMPARE(answers[0] + "\n", alone[0]);
    QCOMPARE(answers[1] + "\n", alone[1]);
    QCOMPARE(answers[2], QStringLiteral("(empty): nothing to look up"));
    QCOMPARE(answers[3] + "\n", alone[2]);
    // The over-long line is shown cut to 64 letters and an ellipsis, with the reason.
    QCOMPARE(answers[4], QString(64, QLatin1Char('a')) + "…: longer than 64 characters\n");
    // None of the first four answers is empty or holds a blank line, so the split above cannot
    // have cut one apart.
    for (const QString& answer : answers.mid(0, 4))
        QVERIFY2(!answer.contains("\n\n") && !answer.isEmpty(), qPrintable(answer));

    // Every line found something: 0. Each answer comes before the next line.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PELINART_DICTIONARY", dict.path());
    process.setProcessEnvironment(env);
    // The input stays open while the answer is awaited, so an answer that comes only at end of
    // input times out.
    process.start(QStringLiteral(PELINART_LOOKUP_TOOL), {"-"});
    QVERIFY(process.waitForStarted());
    process.write("nam\n");
    QByteArray got;
    // 男 is the last row of nam's answer, so its arrival means the whole answer came.
    while (!got.contains("男")) {
        QVERIFY2(process.waitForReadyRead(30000), got.constData());
        got += process.readAllStandardOutput();
    }
    QCOMPARE(QString::fromUtf8(got), alone[0]);
    process.write("hoa\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    got += process.readAllStandardOutput();
    QCOMPARE(process.exitCode(), 0);
    // Both lines found something, so exit 0; hoa is looked up alone to compare its answer.
    QCOMPARE(QString::fromUtf8(got), alone[0] + "\n" + runLookup({"hoa"}, dict.path()).out);
}

// Standard input that cannot be read, a reader that goes away, a NUL: the
// batch mode says so and ends (a shell sets up each case; $0 is the tool).
void DictionaryToolTest::lookupBatchEndsWhenItMust_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // what standard output starts with
    QTest::addColumn<QString>("err"); // part of what standard error says
    // "< /" makes a folder the standard input, and "<&-" in the next row closes it.
    QTest::newRow("a folder as input")
        << R"(exec "$0" - < /)" << QByteArray() << 2 << QString() << "cannot be read";
    QTest::newRow("input closed") << R"(exec "$0" - <&-)" << QByteArray() << 2 << QString()
                                  << "cannot be read";
    // Write errors seen even where a broken pipe does not end the process.
    QTest::newRow("the reader goes away")
        << R"(trap "" PIPE; yes nam | { "$0" -; echo $? > status; } | head -c 1000 > /dev/null;
              cat status)"
        << QByteArray() << 0 << "2\n"
        << "cannot be written";
    // 12 bytes keep the NUL; the first line is not looked up, the next still is, and the exit is
    // 1.
    QTest::newRow("a NUL in a line")
        << R"(exec "$0" -)" << QByteArray("nam\0zzz\nnam\n", 12) << 1
        << "(line not looked up: it is not UTF-8 text, or holds control characters)\n\n"
           "nam: 1 characters\n"
        << QString();
    // \xe1 alone is not a complete UTF-8 sequence, so that line is not looked up.
    QTest::newRow("not UTF-8")
        << R"(exec "$0" -)" << QByteArray("n\xe1m\nnam\n") << 1
        << "(line not looked up: it is not UTF-8 text, or holds control characters)\n\n"
           "nam: 1 characters\n"
        << QString();
}

void DictionaryToolTest::lookupBatchEndsWhenItMust() {
    QFETCH(QString, script);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
    QTemporaryDir dir;
    // The tool's path becomes $0 of sh -c; the temporary folder is the working folder, so the
    // status file of the reader row lands there.
    const Run run =
        runProgram(QStringLiteral("/bin/sh"), {"-c", script, QStringLiteral(PELINART_LOOKUP_TOOL)},
                   dict.path(), input.isEmpty() ? nullptr : &input, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.startsWith(out), qPrintable(run.out.left(300)));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // "--hold-reading FILE" turns the binary into the held reader that readersRunTogether starts;
    // any other call runs the tests.
    if (argc == 3 && qstrcmp(argv[1], "--hold-reading") == 0)
        return holdReading(QString::fromLocal8Bit(argv[2]));
    DictionaryToolTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_dictionarytool.moc"
