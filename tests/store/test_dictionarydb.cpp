// The encrypted dictionary: opening, exclusivity, the queries and the changes.
#include "store/dictionarydb.h"
#include "store/sqlite.h"
#include "tests/common/testdictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/prctl.h>

using store::DictEntry;
using store::DictionaryDb;
using store::QueryStatus;

namespace {

// The test binary doubles as a second process: "--hold FILE" opens the
// dictionary and keeps it until its input closes; "--try-open FILE" exits 0
// when it could open the dictionary.
int childMain(const QString& mode, const QString& path) {
    // Opens with the default sharing, the same as the program itself. In --try-open mode the exit
    // code alone reports the result.
    DictionaryDb db(path, TestDictionary::password());
    const bool opened = db.openDictionary().ok;
    if (mode == QLatin1String("--try-open"))
        return opened ? 0 : 1;
    QFile out;
    // Opens the C stdout through QFile so the parent can read one line, "ready" or "failed".
    out.open(stdout, QIODevice::WriteOnly);
    out.write(opened ? "ready\n" : "failed\n");
    out.flush();
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    // Blocks until the parent closes its write channel; until then db, and so its hold on the
    // file, stays alive.
    in.readAll();
    return 0;
}

// "--hold-reading FILE": reads the dictionary as a tool does and stays in the
// middle of the reading (holding its shared lock) until its input closes.
int holdReading(const QString& path) {
    // Opens read-only, as a tool would, and gives exit code 1 when even that fails.
    DictionaryDb db(path, TestDictionary::password(), store::Sharing::ReadOnly);
    if (!db.openDictionary().ok)
        return 1;
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    bool first = true;
    // The first row writes "ready" and then blocks on stdin, so the reading stops part-way
    // through. std::exchange returns the old flag and clears it, so later rows return at once.
    const QueryStatus status = db.forEachEntry([&](const DictEntry&) {
        if (!std::exchange(first, false))
            return;
        out.write("ready\n");
        out.flush();
        in.readAll();
    });
    // Exit code 0 tells the parent that the interrupted reading still ran to the end once its
    // input closed.
    return status == QueryStatus::Done ? 0 : 1;
}

// Runs this same binary in --try-open mode and returns its exit code. Qt's QProcess::execute
// returns -2 if the program cannot be started and -1 if it crashes.
int tryOpenInOtherProcess(const QString& path) {
    return QProcess::execute(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--try-open"), path});
}

// Collects the Han of each row in the order the query hands them over; the status is written only
// when a pointer is given.
QStringList hanOfReading(DictionaryDb& db, const QString& reading, QueryStatus* status = nullptr) {
    QStringList found;
    const QueryStatus s =
        db.queryHanOfReading(reading, [&](const DictEntry& e) { found << e.han; });
    if (status)
        *status = s;
    return found;
}

// "nam" has three Han characters, 南 has two readings, and one reading contains a quote. The stroke
// and radical rows serve the stroke and radical queries.
TestDictionaryContent sampleContent() {
    TestDictionaryContent c;
    c.entries = {
        {QStringLiteral("nam"), QStringLiteral("男"), QStringLiteral("male")},
        {QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
        {QStringLiteral("nam"), QStringLiteral("𠸜"), QStringLiteral("a Nôm character")},
        {QStringLiteral("nữ"), QStringLiteral("女"), QStringLiteral("woman")},
        {QStringLiteral("nạp"), QStringLiteral("南"), QStringLiteral("a second reading")},
        {QStringLiteral("it's"), QStringLiteral("字"), QStringLiteral("with a quote")},
    };
    c.strokes = {
        {QStringLiteral("9"), QStringLiteral("南"), QStringLiteral("nam"), QStringLiteral("十")},
        {QStringLiteral("7"), QStringLiteral("男"), QStringLiteral("nam"), QStringLiteral("田")},
        {QStringLiteral("9"), QStringLiteral("㐨"), QStringLiteral("U+3428"),
         QStringLiteral("人")}};
    c.radicals = {{QStringLiteral("2"), QStringLiteral("十"), QStringLiteral("thập")},
                  {QStringLiteral("5"), QStringLiteral("田"), QStringLiteral("điền")}};
    c.radicalCharacters = {
        {QStringLiteral("十"), QStringLiteral("7"), QStringLiteral("南"), QStringLiteral("nam")},
        {QStringLiteral("田"), QStringLiteral("2"), QStringLiteral("男"), QStringLiteral("nam")}};
    return c;
}

} // namespace

class DictionaryDbTest : public QObject {
    Q_OBJECT

private slots:
    void opensAndReopens();
    void refusesWhatIsNotTheDictionary_data();
    void refusesWhatIsNotTheDictionary();
    void excludesOtherProcesses();
    void waitsForNoOneWhenHeldElsewhere();
    void queriesFindTheirRowsInOrder();
    void trimsAndSkipsAsEachQuerySays();
    void anyTextIsAValue_data();
    void anyTextIsAValue();
    void insertAndDeleteMatchExactly();
    void failurePartWayKeepsWhatWasHandedOver();
    void rankedEntriesFollowTheEditor();
    void importWorkGrowsWithTheLines();
    void readersShareTheFile();
    void writersWaitThenSayInUse();
    void programChangesBesideReaders();
    void checksFindDamageLookUpsNeverRead();
    void salvageStepsOverDamagedPages_data();
    void salvageStepsOverDamagedPages();
};

// The same object opens three times in a row. The Han of "nam" come back as 南, 男, 𠸜, not in the
// order the entries were written.
void DictionaryDbTest::opensAndReopens() {
    TestDictionary dict(sampleContent());
    QVERIFY(dict.ok());
    DictionaryDb db(dict.path(), TestDictionary::password());
    for (int i = 0; i < 3; ++i)
        QVERIFY(db.openDictionary().ok);
    QCOMPARE(hanOfReading(db, QStringLiteral("nam")),
             (QStringList{QStringLiteral("南"), QStringLiteral("男"), QStringLiteral("𠸜")}));

    // A file replaced under the same name is opened anew.
    db.close();
    // After close, the file is removed and another dictionary is renamed into its place; reopening
    // must show that file's content, 楠, and not the old one's.
    QVERIFY(QFile::remove(dict.path()));
    TestDictionaryContent other;
    other.entries = {{QStringLiteral("nam"), QStringLiteral("楠"), QString()}};
    TestDictionary replacement(other);
    QVERIFY(QFile::rename(replacement.path(), dict.path()));
    QVERIFY(db.openDictionary().ok);
    QCOMPARE(hanOfReading(db, QStringLiteral("nam")), QStringList{QStringLiteral("楠")});
}

// The message is "unexpected error" in every row, so the problem kind and a fragment of the detail
// are what tell the cases apart.
void DictionaryDbTest::refusesWhatIsNotTheDictionary_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<store::OpenProblem>("problem");
    QTest::addColumn<QString>("said"); // part of the detail
    using P = store::OpenProblem;
    QTest::newRow("missing file") << "missing" << P::Missing << "does not exist";
    QTest::newRow("empty file") << "empty" << P::Unusable << "not a dictionary";
    QTest::newRow("plain database") << "plain" << P::Unusable << "password is wrong";
    QTest::newRow("wrong password") << "password" << P::Unusable << "password is wrong";
    QTest::newRow("directory") << "directory" << P::Missing << "is a folder";
    QTest::newRow("text file") << "text" << P::Unusable << "password is wrong";
    QTest::newRow("loop of links") << "loop" << P::Missing << "loop of symbolic links";
    QTest::newRow("dangling link") << "dangling" << P::Missing << "does not exist";
}

// Builds the kind of bad path named by the row, then opening must fail. Nothing may change: the
// path must still exist or not as before, the file must have the same hash, and no new files may
// appear in the folder.
void DictionaryDbTest::refusesWhatIsNotTheDictionary() {
    QFETCH(QString, kind);
    QFETCH(store::OpenProblem, problem);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zor.dat"));
    QByteArray password = TestDictionary::password();
    // Made for every row; only the "password" row copies its file.
    TestDictionary good(sampleContent());

    if (kind == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("plain")) {
        sqlite3* raw = nullptr;
        // A plain, unencrypted database with the dictionary's table names. The expected detail for
        // it is "password is wrong".
        sqlite3_open(path.toLocal8Bit().constData(), &raw);
        store::SqliteHandle plain(raw);
        QVERIFY(store::execute(plain.get(), "create table dict (viet, han, nghia);"
                                            "create table tong_net (a); create table bo_thu (a);"
                                            "create table bo_han (a);"));
    } else if (kind == QLatin1String("password")) {
        // A real dictionary copy opened with the wrong password.
        QVERIFY(QFile::copy(good.path(), path));
        password = "not the password";
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zor.dat")));
    } else if (kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x'.
        f.write(QByteArray(4096, 'x'));
    } else if (kind == QLatin1String("loop")) {
        // Two links that point at each other.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("other")), path));
        QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("other"))));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
    }
    const bool existed = QFileInfo::exists(path);
    const QByteArray before = fileHash(path);

    DictionaryDb db(path, password);
    const store::OpenResult result = db.openDictionary();
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("unexpected error"));
    QVERIFY2(result.detail.contains(said), qPrintable(result.detail));
    QCOMPARE(result.problem, problem);
    QVERIFY(!db.isOpen());
    QCOMPARE(QFileInfo::exists(path), existed);
    QCOMPARE(fileHash(path), before);
    // The folder must hold one file when a regular file was made there, and none otherwise.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(),
             existed && kind != "directory" ? 1 : 0);
    // A failed open leaves a database that finds nothing.
    QCOMPARE(hanOfReading(db, QStringLiteral("nam")), QStringList());
}

// While this process holds the dictionary, a second process cannot open it, but this process can
// reopen it. Once db is destroyed at the end of the block, the other process succeeds, so
// destroying db lets the hold go.
void DictionaryDbTest::excludesOtherProcesses() {
    TestDictionary dict(sampleContent());
    {
        DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        QCOMPARE(tryOpenInOtherProcess(dict.path()), 1);
        QVERIFY(db.openDictionary().ok); // re-opening in this process still works
        QCOMPARE(hanOfReading(db, QStringLiteral("nữ")), QStringList{QStringLiteral("女")});
    }
    QCOMPARE(tryOpenInOtherProcess(dict.path()), 0);
}

// Opening while another process holds the file fails at once with InUse and the detail below,
// without touching the file. After the holder quits, the same object opens it.
void DictionaryDbTest::waitsForNoOneWhenHeldElsewhere() {
    TestDictionary dict(sampleContent());
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), dict.path()});
    // The holder prints its line only after its open, so reading "ready" proves the hold is in
    // place.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
    const QByteArray before = fileHash(dict.path());

    DictionaryDb db(dict.path(), TestDictionary::password());
    const store::OpenResult result = db.openDictionary();
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("unexpected error"));
    QCOMPARE(result.detail,
             QStringLiteral("Pelinart is running and holds the dictionary: quit it first."));
    QCOMPARE(result.problem, store::OpenProblem::InUse);
    QCOMPARE(fileHash(dict.path()), before);

    // Ends the holder's readAll; it then exits and drops its hold.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(db.openDictionary().ok);
}

void DictionaryDbTest::queriesFindTheirRowsInOrder() {
    TestDictionary dict(sampleContent());
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);

    QStringList rows;
    // Readings of 南 come with their meanings: nam=south and nạp=a second reading, in that order.
    QCOMPARE(db.queryReadingsOfHan(QStringLiteral("南"),
                                   [&](const DictEntry& e) { rows << e.viet + "=" + e.nghia; }),
             QueryStatus::Done);
    QCOMPARE(rows,
             (QStringList{QStringLiteral("nam=south"), QStringLiteral("nạp=a second reading")}));

    rows.clear();
    QCOMPARE(db.queryHanOfReading(QStringLiteral("nam"),
                                  [&](const DictEntry& e) { rows << e.han + "=" + e.nghia; }),
             QueryStatus::Done);
    QCOMPARE(rows, (QStringList{QStringLiteral("南=south"), QStringLiteral("男=male"),
                                QStringLiteral("𠸜=a Nôm character")}));

    rows.clear();
    db.queryEditorHanOfReading(QStringLiteral("nam"), [&](const DictEntry& e) { rows << e.han; });
    QCOMPARE(rows, (QStringList{QStringLiteral("南"), QStringLiteral("男"), QStringLiteral("𠸜")}));

    rows.clear();
    db.queryByTotalStrokes(QStringLiteral("9"),
                           [&](const store::StrokeEntry& e) { rows << e.han + e.uni + e.bo; });
    // Sorted because the order of stroke rows is not asserted.
    rows.sort();
    QCOMPARE(rows, (QStringList{QStringLiteral("㐨U+3428人"), QStringLiteral("南nam十")}));

    rows.clear();
    db.queryRadicalsByStrokes(QStringLiteral("5"),
                              [&](const store::LabelledEntry& e) { rows << e.text + e.uni; });
    QCOMPARE(rows, QStringList{QStringLiteral("田điền")});

    rows.clear();
    db.queryByRadicalAndExtraStrokes(
        QStringLiteral("十"), QStringLiteral("7"),
        [&](const store::LabelledEntry& e) { rows << e.text + e.uni; });
    QCOMPARE(rows, QStringList{QStringLiteral("南nam")});

    // A reading with no entries still finishes as Done, not as Skipped or Failed.
    QueryStatus status;
    QCOMPARE(hanOfReading(db, QStringLiteral("xyz"), &status), QStringList());
    QCOMPARE(status, QueryStatus::Done);
}

// The inputs to these queries are trimmed, except for the extra-stroke count. The three queries
// checked with blank input report Skipped, but the total-stroke query with empty input reports
// Done and hands over no rows.
void DictionaryDbTest::trimsAndSkipsAsEachQuerySays() {
    TestDictionary dict(sampleContent());
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    int rows = 0;
    auto count = [&](const auto&) { ++rows; };

    // "  nam " is trimmed to "nam" and finds its three rows.
    QCOMPARE(hanOfReading(db, QStringLiteral("  nam ")).size(), 3);
    QCOMPARE(db.queryReadingsOfHan(QStringLiteral(" 南 "), count), QueryStatus::Done);
    QCOMPARE(rows, 2);
    rows = 0;
    QCOMPARE(db.queryByTotalStrokes(QStringLiteral(" 9 "), count), QueryStatus::Done);
    QCOMPARE(rows, 2);
    rows = 0;
    QCOMPARE(db.queryRadicalsByStrokes(QStringLiteral(" 2"), count), QueryStatus::Done);
    QCOMPARE(rows, 1);
    rows = 0;
    QCOMPARE(db.queryEditorHanOfReading(QStringLiteral("nữ "), count), QueryStatus::Done);
    QCOMPARE(rows, 1);

    // The extra-stroke count is taken exactly as typed.
    rows = 0;
    QCOMPARE(db.queryByRadicalAndExtraStrokes(QStringLiteral("十"), QStringLiteral(" 7"), count),
             QueryStatus::Done);
    QCOMPARE(rows, 0);

    QCOMPARE(db.queryHanOfReading(QStringLiteral("   "), count), QueryStatus::Skipped);
    QCOMPARE(db.queryReadingsOfHan(QString(), count), QueryStatus::Skipped);
    QCOMPARE(db.queryByRadicalAndExtraStrokes(QString(), QStringLiteral("7"), count),
             QueryStatus::Skipped);
    QCOMPARE(db.queryByTotalStrokes(QString(), count), QueryStatus::Done);
    QCOMPARE(rows, 0);
}

// Text that would upset a query built by pasting values in: a quote, an injection string, LIKE
// wildcards, an embedded nul (the explicit length 3 keeps it), a lone surrogate, a very long
// string and a character beyond the BMP.
void DictionaryDbTest::anyTextIsAValue_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("single quote") << QStringLiteral("it's");
    QTest::newRow("sql") << QStringLiteral("x' or '1'='1");
    QTest::newRow("like wildcards") << QStringLiteral("%_%");
    QTest::newRow("nul inside") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
    QTest::newRow("100000 characters") << QString(100000, QLatin1Char('n'));
    QTest::newRow("beyond the BMP") << QStringLiteral("𡨸");
}

// Every query takes the value as plain text. Only "it's" matches anything: it is a stored reading,
// so the two reading-to-Han queries each find its one row, 2 in all.
void DictionaryDbTest::anyTextIsAValue() {
    QFETCH(QString, value);
    TestDictionary dict(sampleContent());
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    const QByteArray before = fileHash(dict.path());
    int rows = 0;
    auto count = [&](const auto&) { ++rows; };
    db.queryHanOfReading(value, count);
    db.queryReadingsOfHan(value, count);
    db.queryEditorHanOfReading(value, count);
    db.queryByTotalStrokes(value, count);
    db.queryRadicalsByStrokes(value, count);
    db.queryByRadicalAndExtraStrokes(value, value, count);
    QCOMPARE(rows, value == QLatin1String("it's") ? 2 : 0);
    // The same hash shows that the queries wrote nothing to the file.
    QCOMPARE(fileHash(dict.path()), before);

    // Stored and found again unchanged (a lone surrogate cannot be stored as
    // UTF-8 text and comes back as U+FFFD).
    const QString expected = QString::fromUtf8(value.toUtf8());
    // The value goes in as reading, Han and meaning, so searching by Han gives back the reading
    // and the meaning.
    QVERIFY(db.insertEntry({value, value, value}).ok);
    QStringList found;
    db.queryReadingsOfHan(value, [&](const DictEntry& e) { found << e.viet << e.nghia; });
    QCOMPARE(found, (QStringList{expected, expected}));
    const store::StatementResult removed = db.deleteEntry(value, value);
    QVERIFY(removed.ok);
    QCOMPARE(removed.changedRows, 1);
}

// Stored text is not trimmed, and a delete matches the reading and the Han exactly but ignores the
// meaning. An entry with all fields empty can be stored.
void DictionaryDbTest::insertAndDeleteMatchExactly() {
    TestDictionary dict(sampleContent());
    {
        DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        QVERIFY(
            db.insertEntry({QStringLiteral(" nam "), QStringLiteral("楠"), QStringLiteral(" m ")})
                .ok);
        QVERIFY(db.insertEntry({QString(), QString(), QString()}).ok);
        // The padded reading is its own reading; trimming the query finds "nam" only.
        QCOMPARE(hanOfReading(db, QStringLiteral(" nam ")).size(), 3);

        // "nam" does not match the stored " nam ", so nothing is deleted; the padded reading
        // deletes one row.
        QCOMPARE(db.deleteEntry(QStringLiteral("nam"), QStringLiteral("楠")).changedRows, 0);
        QCOMPARE(db.deleteEntry(QStringLiteral(" nam "), QStringLiteral("楠")).changedRows, 1);
        QVERIFY(
            db.insertEntry({QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("again")})
                .ok);
        const store::StatementResult both =
            db.deleteEntry(QStringLiteral("nam"), QStringLiteral("南"));
        QVERIFY(both.ok);
        // Both (nam, 南) rows go, the original "south" one and "again".
        QCOMPARE(both.changedRows, 2); // whatever their meanings
        QCOMPARE(db.deleteEntry(QStringLiteral("none"), QStringLiteral("無")).changedRows, 0);
    }
    // Changes are in the file when the next connection opens it.
    DictionaryDb again(dict.path(), TestDictionary::password());
    QVERIFY(again.openDictionary().ok);
    QCOMPARE(hanOfReading(again, QStringLiteral("nam")),
             (QStringList{QStringLiteral("男"), QStringLiteral("𠸜")}));
    int empties = 0;
    // Unlike queryHanOfReading, this query is not skipped for an empty reading, and it finds the
    // all-empty entry.
    again.queryEditorHanOfReading(QString(),
                                  [&](const DictEntry& e) { empties += e.han.isEmpty(); });
    QCOMPARE(empties, 1);
}

void DictionaryDbTest::failurePartWayKeepsWhatWasHandedOver() {
    // A file whose third row has no meaning: the look-up hands over the rows
    // before it, then reports the failure.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zor.dat"));
    {
        sqlite3* raw = nullptr;
        sqlite3_open(path.toLocal8Bit().constData(), &raw);
        store::SqliteHandle handle(raw);
        const QByteArray key = TestDictionary::password();
        // The key is set before any statement, so the tables are written encrypted with the test
        // password and DictionaryDb can open the file.
        sqlite3_key(handle.get(), key.constData(), static_cast<int>(key.size()));
        QVERIFY(store::execute(handle.get(),
                               "create table dict (viet, han, nghia);"
                               "create table tong_net (tnet, han, uni, bo);"
                               "create table bo_thu (net, bo, uni);"
                               "create table bo_han (bo, them, han, uni);"
                               "insert into dict values ('a','h1','x'),('a','h2','y'),"
                               "('a','h3',NULL),('a','h4','z');"));
    }
    DictionaryDb db(path, TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    QueryStatus status;
    QCOMPARE(hanOfReading(db, QStringLiteral("a"), &status),
             (QStringList{QStringLiteral("h1"), QStringLiteral("h2")}));
    // The rows handed over before the NULL meaning stay; the status still reports Failed.
    QCOMPARE(status, QueryStatus::Failed);
}

// Weights and marks attach to an entry by its reading and Han. An entry without them gets weight 0
// and an empty kind, and a weight or mark with no entry yields no row. Rows come in stored order,
// with added entries last. The re-added (nam, 南) picks up 500 and sv again, and the deleted nữ is
// gone.
void DictionaryDbTest::rankedEntriesFollowTheEditor() {
    TestDictionaryContent content = sampleContent();
    content.weights = {{"nam", "南", 500},
                       {"nam", "男", 400},
                       {"nạp", "南", 7},
                       {"gone", "無", 9}}; // a weight whose entry is not there
    content.marks = {{"nam", "南", "sv"}, {"nạp", "南", "nom"}, {"zz", "子", "sv"}};
    TestDictionary dict(content);
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    // Entries the editor adds have no weight; one it removes loses its row.
    QVERIFY(db.insertEntry({"nam", "楠", "added"}).ok);
    QVERIFY(db.insertEntry({"nam", "南", "again"}).ok);
    QCOMPARE(db.deleteEntry("nữ", "女").changedRows, 1);
    QStringList rows;
    QCOMPARE(db.queryRankedEntries([&](const store::RankedEntry& e) {
        // Fields: reading, Han, meaning, weight, kind, so an empty kind leaves a trailing space in
        // the row.
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(e.viet, e.han, e.nghia)
                    .arg(e.weight)
                    .arg(e.kind);
    }),
             QueryStatus::Done);
    QCOMPARE(rows,
             (QStringList{"nam 男 male 400 ", "nam 南 south 500 sv", "nam 𠸜 a Nôm character 0 ",
                          "nạp 南 a second reading 7 nom", "it's 字 with a quote 0 ",
                          "nam 楠 added 0 ", "nam 南 again 500 sv"}));
}

// Many lines of one character: the work of leaving out what is there already
// grows with the lines, not with their square. Counted in the database's own
// steps, four times as many lines must cost about four times as much.
void DictionaryDbTest::importWorkGrowsWithTheLines() {
    // Imports lines entries with distinct meanings, plus a copy of the first and one equal to the
    // stored entry. changedRows equal to lines shows both extras were skipped, and the reading
    // then has lines + 1 rows.
    const auto stepsFor = [](int lines, qint64& steps) {
        TestDictionary dict({{{"nam", "南", "south"}}, {}, {}, {}});
        DictionaryDb db(dict.path(), TestDictionary::password());
        QVERIFY(db.openDictionary().ok);
        std::vector<store::DictEntry> entries;
        for (int i = 0; i < lines; ++i)
            entries.push_back({"nam", "南", QStringLiteral("meaning %1").arg(i)});
        entries.push_back(entries.front());        // a line given twice is added once
        entries.push_back({"nam", "南", "south"}); // there already
        // insertEntries fills steps with the work counted for this import.
        const store::StatementResult result = db.insertEntries(entries, &steps);
        QVERIFY(result.ok);
        QCOMPARE(result.changedRows, lines);
        int rows = 0;
        db.queryHanOfReading("nam", [&](const store::DictEntry&) { ++rows; });
        QCOMPARE(rows, lines + 1);
    };
    qint64 few = 0, many = 0;
    stepsFor(1000, few);
    stepsFor(4000, many);
    QVERIFY(few > 0);
    // Linear growth gives about four times the steps, and five leaves slack. Growth with the
    // square would be about sixteen times.
    QVERIFY2(many < few * 5,
             qPrintable(QStringLiteral("%1 steps for 1000 lines, %2 for 4000").arg(few).arg(many)));
}

// Readers open the file read-only beside each other and change nothing; a
// file that never had the table of choices has none to list.
void DictionaryDbTest::readersShareTheFile() {
    // A second process holds a read part-way while two read-only objects here open and query the
    // same file. The file has no picks, so queryPicks is Done with none. A read-only object cannot
    // insert, the reader finishes with 0, and the hash is unchanged.
    TestDictionary dict(sampleContent());
    const QByteArray before = fileHash(dict.path());
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold-reading"), dict.path()});
    QVERIFY(reader.waitForReadyRead(10000));
    QCOMPARE(reader.readLine().trimmed(), QByteArray("ready"));

    DictionaryDb first(dict.path(), TestDictionary::password(), store::Sharing::ReadOnly);
    DictionaryDb second(dict.path(), TestDictionary::password(), store::Sharing::ReadOnly);
    QVERIFY(first.openDictionary().ok);
    QVERIFY(second.openDictionary().ok);
    QCOMPARE(hanOfReading(first, QStringLiteral("nữ")), QStringList{QStringLiteral("女")});
    QCOMPARE(hanOfReading(second, QStringLiteral("nữ")), QStringList{QStringLiteral("女")});
    int picks = 0;
    QCOMPARE(first.queryPicks([&](const store::Pick&) { ++picks; }), QueryStatus::Done);
    QCOMPARE(picks, 0);
    QVERIFY(!first.insertEntry({QStringLiteral("x"), QStringLiteral("字"), QString()}).ok);

    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.exitCode(), 0);
    QCOMPARE(fileHash(dict.path()), before);
}

// A writer waits a moment for a reader's lock to go; the program's lock never
// goes, and the wait ends in "in use". A reader reads beside the program.
void DictionaryDbTest::writersWaitThenSayInUse() {
    // While the holder runs, a writer fails either to open or to insert, and is told the file is
    // in use. A read-only object still reads. After the holder quits, two writers change the file
    // one after the other, and each sees the other's rows.
    TestDictionary dict(sampleContent());
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), dict.path()});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
    {
        DictionaryDb db(dict.path(), TestDictionary::password(), store::Sharing::Writer);
        const store::OpenResult opened = db.openDictionary();
        // Folds a failed open into a StatementResult, so the checks below hold whichever step
        // refused.
        const store::StatementResult result =
            opened.ok ? db.insertEntry({QStringLiteral("x"), QStringLiteral("字"), QString()})
                      : store::StatementResult{false, 0, opened.detail,
                                               opened.problem == store::OpenProblem::InUse};
        QVERIFY(!result.ok);
        QVERIFY(result.inUse);
        QCOMPARE(result.detail,
                 QStringLiteral("Pelinart is running and holds the dictionary: quit it first."));
        // Reports the hold without needing a successful open here.
        QVERIFY(DictionaryDb::isHeldElsewhere(dict.path(), TestDictionary::password()));
    }
    {
        DictionaryDb db(dict.path(), TestDictionary::password(), store::Sharing::ReadOnly);
        QVERIFY(db.openDictionary().ok);
        QCOMPARE(hanOfReading(db, QStringLiteral("nữ")), QStringList{QStringLiteral("女")});
    }
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));

    DictionaryDb writer(dict.path(), TestDictionary::password(), store::Sharing::Writer);
    QVERIFY(writer.openDictionary().ok);
    QVERIFY(writer.insertEntry({QStringLiteral("x"), QStringLiteral("字"), QString()}).ok);
    // Another writer beside it: both work, one after the other.
    DictionaryDb other(dict.path(), TestDictionary::password(), store::Sharing::Writer);
    QVERIFY(other.openDictionary().ok);
    QVERIFY(other.insertEntry({QStringLiteral("y"), QStringLiteral("字"), QString()}).ok);
    QCOMPARE(hanOfReading(writer, QStringLiteral("y")), QStringList{QStringLiteral("字")});
}

// The program's own changes leave the file open to readers; a change waits
// for a reader that is in the middle of reading, and says so when the reader
// takes too long, while another program never gets in.
void DictionaryDbTest::programChangesBesideReaders() {
    // The program's own open lets readers in but keeps other programs out. While a reader is
    // stopped part-way, the program's insert gives up with inUse and the detail below. The same
    // insert succeeds once the reader has finished.
    TestDictionary dict(sampleContent());
    DictionaryDb program(dict.path(), TestDictionary::password());
    QVERIFY(program.openDictionary().ok);
    QVERIFY(program.insertEntry({QStringLiteral("x"), QStringLiteral("字"), QString()}).ok);
    QVERIFY(program.savePicks({{QStringLiteral("nam"), QStringLiteral("男"), 2}}).ok);
    {
        DictionaryDb reader(dict.path(), TestDictionary::password(), store::Sharing::ReadOnly);
        QVERIFY(reader.openDictionary().ok);
        QCOMPARE(hanOfReading(reader, QStringLiteral("x")), QStringList{QStringLiteral("字")});
    }
    // A second process still cannot open the file after the program's changes.
    QCOMPARE(tryOpenInOtherProcess(dict.path()), 1);

    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold-reading"), dict.path()});
    QVERIFY(reader.waitForReadyRead(10000));
    QCOMPARE(reader.readLine().trimmed(), QByteArray("ready"));
    const store::StatementResult waited =
        program.insertEntry({QStringLiteral("y"), QStringLiteral("字"), QString()});
    QVERIFY(!waited.ok);
    QVERIFY(waited.inUse);
    QCOMPARE(waited.detail,
             QStringLiteral("Another program is reading the dictionary: try again in a moment."));
    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.exitCode(), 0);

    QVERIFY(program.insertEntry({QStringLiteral("y"), QStringLiteral("字"), QString()}).ok);
    QCOMPARE(hanOfReading(program, QStringLiteral("y")), QStringList{QStringLiteral("字")});
    // Still held against writers after its own changes.
    DictionaryDb writer(dict.path(), TestDictionary::password(), store::Sharing::Writer);
    const store::OpenResult opened = writer.openDictionary();
    // Passes whether the writer is refused at opening or at inserting.
    QVERIFY(!opened.ok || !writer.insertEntry({QStringLiteral("z"), QString("字"), {}}).ok);
}

// The last page holds an index that reading every entry never touches: the
// entries still read, and both checks find the damage.
void DictionaryDbTest::checksFindDamageLookUpsNeverRead() {
    // 500 entries are written, and one page is damaged after checks on the sound file. For each
    // depth and sharing mode, reading every entry still finishes with all 500, the check reports
    // Damaged with its problems, and reopening and reading afterwards still work.
    TestDictionaryContent content = sampleContent();
    content.entries = TestDictionary::numberedEntries(QStringLiteral("nam"), 500);
    TestDictionary dict(content);
    using Depth = DictionaryDb::CheckDepth;
    using Verdict = store::IntegrityResult::Verdict;
    {
        DictionaryDb db(dict.path(), TestDictionary::password(), store::Sharing::ReadOnly);
        QVERIFY(db.openDictionary().ok);
        QCOMPARE(db.checkIntegrity(Depth::Full).verdict, Verdict::Sound);
        QCOMPARE(db.checkIntegrity(Depth::Quick).verdict, Verdict::Sound);
    }
    QVERIFY(damagePage(dict.path(), 0));
    for (const Depth depth : {Depth::Full, Depth::Quick}) {
        for (const auto sharing : {store::Sharing::ReadOnly, store::Sharing::Exclusive}) {
            DictionaryDb db(dict.path(), TestDictionary::password(), sharing);
            QVERIFY(db.openDictionary().ok);
            int entries = 0;
            QCOMPARE(db.forEachEntry([&](const DictEntry&) { ++entries; }), QueryStatus::Done);
            QCOMPARE(entries, 500);
            const store::IntegrityResult result = db.checkIntegrity(depth);
            QCOMPARE(result.verdict, Verdict::Damaged);
            QVERIFY(!result.problems.isEmpty());
            // The look-ups that do not touch the damage go on working.
            QVERIFY(db.openDictionary().ok);
            entries = 0;
            QCOMPARE(db.forEachEntry([&](const DictEntry&) { ++entries; }), QueryStatus::Done);
            QCOMPARE(entries, 500);
        }
    }
    // Never opened: the check reports NotChecked.
    DictionaryDb closed(dict.path(), TestDictionary::password());
    QCOMPARE(closed.checkIntegrity(Depth::Full).verdict, Verdict::NotChecked);
}

void DictionaryDbTest::salvageStepsOverDamagedPages_data() {
    // Each row lists the pages to damage; an empty list leaves the file sound.
    QTest::addColumn<QList<qint64>>("pages"); // damaged, counted as damagePage counts
    QTest::newRow("sound") << QList<qint64>{};
    QTest::newRow("one page in the middle") << QList<qint64>{150};
    QTest::newRow("two pages apart") << QList<qint64>{60, 200};
    QTest::newRow("three pages in a row") << QList<qint64>{100, 101, 102};
}

// Entries long enough that each page holds a few: a damaged page loses its
// entries, and every entry before and after it is read, in order.
void DictionaryDbTest::salvageStepsOverDamagedPages() {
    // 2000 entries, each about 60 characters longer than a plain one, so the file has more than
    // 250 pages. A plain read fails as soon as any page is damaged. Salvage reads the rest in
    // order with no repeats, and reports itself complete only when no page is damaged.
    QFETCH(QList<qint64>, pages);
    constexpr int count = 2000;
    TestDictionaryContent content = sampleContent();
    content.entries.clear();
    for (int i = 0; i < count; ++i)
        content.entries.push_back({QStringLiteral("reading %1").arg(i), QStringLiteral("字"),
                                   QStringLiteral("a meaning long enough to fill a page %1")
                                       .arg(QString(60, QLatin1Char('x')))});
    TestDictionary dict(content);
    QVERIFY(pageCount(dict.path()) > 250);
    for (const qint64 page : pages)
        QVERIFY(damagePage(dict.path(), page));

    DictionaryDb db(dict.path(), TestDictionary::password(), store::Sharing::ReadOnly);
    QVERIFY(db.openDictionary().ok);
    QCOMPARE(db.forEachEntry([](const DictEntry&) {}),
             pages.isEmpty() ? QueryStatus::Done : QueryStatus::Failed);
    QList<int> read;
    const store::SalvageReport report = db.salvageEntries(
        [&](const DictEntry& e) { read << e.viet.section(QLatin1Char(' '), 1).toInt(); });
    QCOMPARE(report.rowsRead, read.size());
    QVERIFY(std::is_sorted(read.begin(), read.end()));
    QVERIFY(std::adjacent_find(read.begin(), read.end()) == read.end());
    QCOMPARE(report.complete(), pages.isEmpty());
    if (pages.isEmpty()) {
        QCOMPARE(read.size(), count);
        return;
    }
    QCOMPARE(read.front(), 0);
    QCOMPARE(read.back(), count - 1);
    // A page holds about ten of these entries.
    QVERIFY2(read.size() >= count - 20 * pages.size(), qPrintable(QString::number(read.size())));
    QVERIFY(report.skipped.size() >= 1);
    qint64 lost = 0;
    // Skipped ranges are row numbers, and row r holds entry r - 1. A range 101..110 loses entries
    // 100 to 109, so entry 99 just before it and entry 110 just after it must have been read, and
    // entry 100 must not.
    for (const auto& [first, last] : report.skipped) {
        QVERIFY(last >= first);
        lost += last - first + 1;
        // Row numbers start at 1 for entry 0: the entries around the gap were read.
        QVERIFY(read.contains(static_cast<int>(first) - 2));
        QVERIFY(read.contains(static_cast<int>(last)));

        QVERIFY(!read.contains(static_cast<int>(first) - 1));
    }
    // The skipped ranges account exactly for every entry not read.
    QCOMPARE(lost + read.size(), count);
    int picks = 0;
    QVERIFY(db.salvagePicks([&](const store::Pick&) { ++picks; }).complete());
}

// Child modes are dispatched before any test runs; any other arguments go on to QTest.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--hold-reading") == 0) {
        QCoreApplication app(argc, argv);
        return holdReading(QString::fromLocal8Bit(argv[2]));
    }
    // PR_SET_NAME sets the name the system shows for this process's calling thread.
    if (argc == 3 && (qstrcmp(argv[1], "--hold") == 0 || qstrcmp(argv[1], "--try-open") == 0)) {
        // The holder stands for the running program, and is named as it is.
        if (qstrcmp(argv[1], "--hold") == 0)
            ::prctl(PR_SET_NAME, "pelinart");
        QCoreApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    }
    // The normal test run; argc and argv are passed on so QTest's own options work.
    QCoreApplication app(argc, argv);
    DictionaryDbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dictionarydb.moc"
