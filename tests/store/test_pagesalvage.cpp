// The page-by-page salvage on real dictionary files made through the store:
// intact, cut to half, with pages overwritten, with a wrong password, and
// with pages of two tables of the same shape orphaned.
#include "store/dictionarydb.h"
#include "store/pagesalvage.h"
#include "store/sql.h"
#include "store/sqlite.h"
#include "tests/common/testdictionary.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <tuple>

using store::DictEntry;
using store::PageSalvage;
using store::PageSalvageReport;
using store::Pick;

namespace {

constexpr int entryCount = 3000;
// Entries deleted after the file was made, so that it has a free list.
constexpr int deletedFrom = 1000;
constexpr int deletedCount = 200;
constexpr int radicalCount = 800;
constexpr int pickCount = 20;

// Entry i reads "đọc i", so that any entry read back names its place. Its
// meaning is of varied length; every 40th is longer than a page (it continues
// on overflow pages). Radicals are rows of three texts too, as entries are.
TestDictionaryContent makeContent() {
    TestDictionaryContent content;
    for (int i = 0; i < entryCount; ++i) {
        const char32_t cp = i % 7 == 0 ? 0x20000 + i : 0x4E00 + i;
        const int length = i % 40 == 0 ? 1000 + (i * 13) % 2500 : 1 + (i * 37) % 180;
        QString meaning = QStringLiteral("nghĩa %1: ").arg(i);
        while (meaning.size() < length)
            meaning += QStringLiteral("chữ Nôm ");
        content.entries.push_back(
            {QStringLiteral("đọc %1").arg(i), QString::fromUcs4(&cp, 1), meaning.left(length)});
    }
    for (int i = 0; i < radicalCount; ++i)
        content.radicals.push_back({QString::number(1 + i % 17), QString(QChar(0x2F00 + i % 214)),
                                    QStringLiteral("bộ %1").arg(i)});
    content.strokes = {
        {QStringLiteral("9"), QStringLiteral("南"), QStringLiteral("nam"), QStringLiteral("十")}};
    content.radicalCharacters = {
        {QStringLiteral("十"), QStringLiteral("7"), QStringLiteral("南"), QStringLiteral("nam")}};
    return content;
}

struct Salvaged {
    PageSalvageReport report;
    std::vector<DictEntry> entries;
    std::vector<Pick> picks;
};

Salvaged salvage(const QString& path, const QByteArray& password = TestDictionary::password()) {
    Salvaged s;
    PageSalvage salvage(path, password);
    s.report = salvage.run([&](const DictEntry& e) { s.entries.push_back(e); },
                           [&](const Pick& p) { s.picks.push_back(p); });
    return s;
}

int indexOf(const DictEntry& entry) {
    bool ok = false;
    const int index = entry.viet.section(QLatin1Char(' '), 1).toInt(&ok);
    return ok ? index : -1;
}

bool sameEntry(const DictEntry& a, const DictEntry& b) {
    return a.viet == b.viet && a.han == b.han && a.nghia == b.nghia;
}

bool samePick(const Pick& a, const Pick& b) {
    return a.viet == b.viet && a.han == b.han && a.count == b.count;
}

std::vector<Pick> sortedPicks(std::vector<Pick> picks) {
    std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
        return std::tie(a.viet, a.han) < std::tie(b.viet, b.han);
    });
    return picks;
}

// A number SQLite gives about the file: a query's one value, -1 when it fails.
qint64 askSqlite(const QString& path, const char* query, const QString& value = {}) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toLocal8Bit().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    store::SqliteHandle db(raw);
    const QByteArray key = TestDictionary::password();
    sqlite3_key(db.get(), key.constData(), int(key.size()));
    store::Statement stmt(db.get(), query);
    if (!stmt.isValid() || (!value.isEmpty() && !stmt.bind(1, value)) || stmt.step() != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(stmt.get(), 0);
}

// Where a table's b-tree begins.
qint64 rootPage(const QString& path, const char* table) {
    return askSqlite(path, store::sql::pageSalvageTestRootPage, QString::fromLatin1(table));
}

// A copy of the file with the given pages (numbered from 1) overwritten by
// random bytes.
bool copyWithGarbage(const QString& from, const QString& to, const QList<qint64>& pages) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = source.readAll();
    QRandomGenerator random(7);
    for (const qint64 page : pages) {
        const qint64 at = (page - 1) * dictionaryPageSize;
        if (page < 1 || at + dictionaryPageSize > bytes.size())
            return false;
        for (qint64 i = 0; i < dictionaryPageSize; ++i)
            bytes[at + i] = char(random.bounded(256));
    }
    QFile target(to);
    return target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size();
}

// The entries that SQLite's own salvage (through the table's b-tree, stepping
// over what cannot be read) reads intact from a file: the rows of every leaf
// page that can be reached and read. None when SQLite cannot open the file.
// SQLCipher reads a page that fails its check as zeros, so a row whose last
// overflow page is damaged can come back with its end zeroed: counted in
// altered, and not among the rows read.
QSet<int> readThroughSql(const QString& path, const QHash<int, DictEntry>& originals,
                         int& altered) {
    QSet<int> read;
    altered = 0;
    store::DictionaryDb db(path, TestDictionary::password(), store::Sharing::ReadOnly);
    if (!db.openDictionary().ok)
        return read;
    db.salvageEntries([&](const DictEntry& e) {
        const int index = indexOf(e);
        if (originals.contains(index) && sameEntry(e, originals[index]))
            read.insert(index);
        else
            ++altered;
    });
    return read;
}

} // namespace

class PageSalvageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void intactFileGivesEverything();
    void halfFileGivesEveryReachableRow();
    void overwrittenPagesLoseOnlyTheirRows_data();
    void overwrittenPagesLoseOnlyTheirRows();
    void unopenableFileSaysWhy_data();
    void unopenableFileSaysWhy();
    void sameShapeOrphansAreNotEntries_data();
    void sameShapeOrphansAreNotEntries();

private:
    // Every salvaged entry is the original one of its place, each once, in
    // the order added; every pick an original one.
    void verifyNothingInvented(const Salvaged& s);
    QString copy(const QString& name);

    std::unique_ptr<TestDictionary> dictionary_;
    QTemporaryDir work_;
    std::vector<DictEntry> entries_; // as the dictionary gives them
    QHash<int, DictEntry> byNumber_; // by the number in their reading
    qint64 live_ = 0;                // entries after the deletions
    std::vector<Pick> picks_;
};

void PageSalvageTest::initTestCase() {
    dictionary_ = std::make_unique<TestDictionary>(makeContent());
    QVERIFY(dictionary_->ok());
    store::DictionaryDb db(dictionary_->path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    std::vector<Pick> picks;
    for (int i = 0; i < pickCount; ++i)
        picks.push_back({QStringLiteral("đọc %1").arg(i * 3), QStringLiteral("字"), i + 1});
    QVERIFY(db.savePicks(picks).ok);
    const std::vector<DictEntry> made = makeContent().entries;
    for (int i = deletedFrom; i < deletedFrom + deletedCount; ++i)
        QVERIFY(db.deleteEntry(made[size_t(i)].viet, made[size_t(i)].han).ok);
    QCOMPARE(db.forEachEntry([&](const DictEntry& e) { entries_.push_back(e); }),
             store::QueryStatus::Done);
    QCOMPARE(db.queryPicks([&](const Pick& p) { picks_.push_back(p); }), store::QueryStatus::Done);
    live_ = qint64(entries_.size());
    QCOMPARE(live_, qint64(entryCount - deletedCount));
    for (const DictEntry& e : entries_)
        byNumber_.insert(indexOf(e), e);
    db.close();
    QVERIFY(askSqlite(dictionary_->path(), store::sql::pageSalvageTestFreePages) > 0);
    QCOMPARE(int(picks_.size()), pickCount);
    // Large enough for interior pages in the entries' and the radicals' trees.
    QVERIFY(pageCount(dictionary_->path()) > 500);
}

QString PageSalvageTest::copy(const QString& name) {
    const QString path = work_.filePath(name);
    QFile::remove(path);
    return QFile::copy(dictionary_->path(), path) ? path : QString();
}

void PageSalvageTest::verifyNothingInvented(const Salvaged& s) {
    int previous = -1;
    for (const DictEntry& entry : s.entries) {
        const int index = indexOf(entry);
        QVERIFY2(index > previous, qPrintable(entry.viet));
        QVERIFY2(byNumber_.contains(index), qPrintable(entry.viet));
        QVERIFY2(sameEntry(entry, byNumber_[index]), qPrintable(entry.viet));
        previous = index;
    }
    for (const Pick& pick : s.picks) {
        QVERIFY(std::any_of(picks_.begin(), picks_.end(),
                            [&](const Pick& p) { return samePick(p, pick); }));
    }
}

void PageSalvageTest::intactFileGivesEverything() {
    const QString path = copy(QStringLiteral("intact.dat"));
    const QByteArray before = fileHash(path);
    const Salvaged s = salvage(path);
    QCOMPARE(fileHash(path), before);
    QVERIFY2(s.report.complete(), qPrintable(s.report.detail));
    QVERIFY(s.report.detail.isEmpty());
    QCOMPARE(s.report.entries, live_);
    QCOMPARE(s.report.picks, qint64(pickCount));
    QCOMPARE(s.report.pagesRead, pageCount(path));
    QCOMPARE(s.report.pagesDamaged + s.report.pagesMissing + s.report.pagesUnattributed +
                 s.report.rowsLostToOverflow,
             qint64(0));
    QCOMPARE(s.entries.size(), entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        QVERIFY2(sameEntry(s.entries[i], entries_[i]), qPrintable(entries_[i].viet));
    const std::vector<Pick> got = sortedPicks(s.picks), want = sortedPicks(picks_);
    QVERIFY(std::equal(got.begin(), got.end(), want.begin(), want.end(), samePick));
}

// Half of the file is gone, with interior pages of the entries' tree and
// (written last, with the indexes) a leaf of the schema, which SQLite needs
// to open the file. The rows SQLite reaches with the same pages unreadable
// but the schema's kept are the least that must be saved.
void PageSalvageTest::halfFileGivesEveryReachableRow() {
    const qint64 pages = pageCount(dictionary_->path());
    const qint64 kept = pages / 2;
    const QString half = copy(QStringLiteral("half.dat"));
    QVERIFY(QFile::resize(half, QFile(half).size() / 2));
    const QByteArray original = fileHash(dictionary_->path());
    const QByteArray before = fileHash(half);
    const Salvaged s = salvage(half);
    QCOMPARE(fileHash(half), before);
    QCOMPARE(fileHash(dictionary_->path()), original);

    // The pages SQLite needs to open the file: found by halving the run of
    // pages left readable beyond the cut, one needed page at a time.
    QList<qint64> needed;
    const QString probe = work_.filePath(QStringLiteral("probe.dat"));
    const auto opensWithout = [&](qint64 readableUpTo) {
        QList<qint64> garbage;
        for (qint64 p = std::max(readableUpTo, kept) + 1; p <= pages; ++p) {
            if (!needed.contains(p))
                garbage << p;
        }
        return copyWithGarbage(dictionary_->path(), probe, garbage) &&
               TestDictionary::opensWith(probe, TestDictionary::password());
    };
    while (!opensWithout(kept)) {
        qint64 bad = kept, good = pages;
        while (good - bad > 1) {
            const qint64 middle = bad + (good - bad) / 2;
            (opensWithout(middle) ? good : bad) = middle;
        }
        QVERIFY(!needed.contains(good));
        needed << good;
        QVERIFY(needed.size() <= 4);
    }
    int altered = 0;
    const QSet<int> reachable = readThroughSql(probe, byNumber_, altered);
    QVERIFY(reachable.size() > live_ / 4);

    QVERIFY(s.report.opened);
    QVERIFY(!s.report.entriesComplete);
    QVERIFY(s.report.pagesMissing > 0);
    verifyNothingInvented(s);
    QSet<int> saved;
    for (const DictEntry& e : s.entries)
        saved.insert(indexOf(e));
    QVERIFY2(saved.contains(reachable),
             qPrintable(
                 QStringLiteral("%1 saved, %2 reachable").arg(saved.size()).arg(reachable.size())));
    QVERIFY(!s.report.detail.isEmpty());
    // The schema's leaf written last may hold the learned choices' table:
    // without the whole schema no orphaned page is taken for them.
    qInfo("half file: %lld of %lld entries and %lld of %d picks saved, %lld entries reachable "
          "through SQLite with the schema kept (%d altered); %s",
          s.report.entries, live_, s.report.picks, pickCount, qint64(reachable.size()), altered,
          qPrintable(s.report.detail));
}

void PageSalvageTest::overwrittenPagesLoseOnlyTheirRows_data() {
    // Where runs of garbage begin (0 the start of the file, 1 its end), the
    // pages in each run, and whether the entries' root page is garbage too.
    QTest::addColumn<QList<double>>("places");
    QTest::addColumn<int>("run");
    QTest::addColumn<bool>("entriesRoot");
    QTest::newRow("three pages in the middle") << QList<double>{0.2, 0.35, 0.5} << 1 << false;
    QTest::newRow("a run of ten pages") << QList<double>{0.55} << 10 << false;
    QTest::newRow("the entries' root page") << QList<double>{} << 0 << true;
    QTest::newRow("the root and pages in the middle") << QList<double>{0.1, 0.25} << 2 << true;
}

// Rows of other pages are saved: at least those SQLite reaches through the
// table's tree; when only the root is lost, every entry (the radicals' table
// of the same shape is whole, so the orphaned pages can only be entries).
void PageSalvageTest::overwrittenPagesLoseOnlyTheirRows() {
    QFETCH(QList<double>, places);
    QFETCH(int, run);
    QFETCH(bool, entriesRoot);
    const qint64 pages = pageCount(dictionary_->path());
    QList<qint64> garbage;
    for (const double place : places) {
        for (int i = 0; i < run; ++i)
            garbage << qint64(place * double(pages)) + i;
    }
    const qint64 inTheMiddle = garbage.size();
    if (entriesRoot)
        garbage << rootPage(dictionary_->path(), "dict");
    QVERIFY(!garbage.contains(-1));
    const QString path = work_.filePath(QStringLiteral("overwritten.dat"));
    QVERIFY(copyWithGarbage(dictionary_->path(), path, garbage));
    const QByteArray before = fileHash(path);
    const Salvaged s = salvage(path);
    QCOMPARE(fileHash(path), before);

    QVERIFY(s.report.opened);
    QCOMPARE(s.report.pagesDamaged, qint64(garbage.size()));
    QCOMPARE(s.report.pagesRead, pages - garbage.size());
    QVERIFY(!s.report.detail.isEmpty());
    verifyNothingInvented(s);
    // Complete only when no page of the entries was among them (they may be
    // free pages, left by the deleted entries).
    if (s.report.entriesComplete)
        QCOMPARE(s.report.entries, live_);
    QSet<int> saved;
    for (const DictEntry& e : s.entries)
        saved.insert(indexOf(e));
    int altered = 0;
    const QSet<int> reachable = readThroughSql(path, byNumber_, altered);
    if (altered > 0)
        qInfo("SQLite's salvage gave %d entries altered", altered);
    QVERIFY2(saved.contains(reachable),
             qPrintable(
                 QStringLiteral("%1 saved, %2 reachable").arg(saved.size()).arg(reachable.size())));
    QCOMPARE(s.report.rowsUnattributed, qint64(0));
    // No page holds more than a few dozen of these rows.
    QVERIFY2(s.report.entries >= live_ - 40 * inTheMiddle,
             qPrintable(QString::number(s.report.entries)));
    if (places.isEmpty())
        QCOMPARE(s.report.entries, live_);
    QCOMPARE(s.report.picks, qint64(pickCount));
}

void PageSalvageTest::unopenableFileSaysWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said"); // part of the detail
    QTest::newRow("wrong password") << "password"
                                    << "password is wrong";
    QTest::newRow("first page overwritten") << "first"
                                            << "beginning of the file is damaged";
    QTest::newRow("text file") << "text"
                               << "password is wrong";
    QTest::newRow("missing file") << "missing"
                                  << "does not exist";
}

void PageSalvageTest::unopenableFileSaysWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QByteArray password = TestDictionary::password();
    QString path = copy(QStringLiteral("unopenable.dat"));
    if (kind == QLatin1String("password")) {
        password = "not the password";
    } else if (kind == QLatin1String("first")) {
        QVERIFY(damagePage(path, 1));
    } else if (kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    } else {
        path = work_.filePath(QStringLiteral("absent.dat"));
    }
    const QByteArray before = fileHash(path);
    const Salvaged s = salvage(path, password);
    QCOMPARE(fileHash(path), before);
    QVERIFY(!s.report.opened);
    QVERIFY(!s.report.complete());
    QVERIFY2(s.report.detail.contains(said), qPrintable(s.report.detail));
    QVERIFY(s.entries.empty() && s.picks.empty());
}

void PageSalvageTest::sameShapeOrphansAreNotEntries_data() {
    QTest::addColumn<bool>("entriesRootToo");
    QTest::newRow("the radicals' root") << false;
    QTest::newRow("the radicals' and the entries' roots") << true;
}

// The radicals' rows are three texts, as entries are. With the radicals'
// root lost, their pages lose their parent: they are not entries, and every
// entry is still read through its tree. With the entries' root lost too, no
// orphaned page can be told to be one or the other: none is handed over.
void PageSalvageTest::sameShapeOrphansAreNotEntries() {
    QFETCH(bool, entriesRootToo);
    const qint64 radicals = rootPage(dictionary_->path(), "bo_thu");
    const qint64 entries = rootPage(dictionary_->path(), "dict");
    QVERIFY(radicals > 0 && entries > 0);
    QList<qint64> garbage{radicals};
    if (entriesRootToo)
        garbage << entries;
    const QString path = work_.filePath(QStringLiteral("orphans.dat"));
    QVERIFY(copyWithGarbage(dictionary_->path(), path, garbage));
    const Salvaged s = salvage(path);
    QVERIFY(s.report.opened);
    QCOMPARE(s.report.pagesDamaged, qint64(garbage.size()));
    verifyNothingInvented(s);
    QCOMPARE(s.report.picks, qint64(pickCount));
    if (!entriesRootToo) {
        QVERIFY2(s.report.complete(), qPrintable(s.report.detail));
        QCOMPARE(s.report.entries, live_);
        QCOMPARE(s.report.pagesUnattributed, qint64(0));
        return;
    }
    QCOMPARE(s.report.entries, qint64(0));
    QVERIFY(!s.report.entriesComplete);
    QVERIFY(s.report.pagesUnattributed > 0);
    // Both roots are interior pages, holding no rows: every row of both
    // tables lies on an orphaned page.
    QCOMPARE(s.report.rowsUnattributed, live_ + radicalCount);
    QVERIFY2(s.report.detail.contains(QStringLiteral("another table")),
             qPrintable(s.report.detail));
}

QTEST_GUILESS_MAIN(PageSalvageTest)

#include "test_pagesalvage.moc"
