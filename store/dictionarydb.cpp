#include "store/dictionarydb.h"

#include "store/passwordtext.h"
#include "store/sql.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcStore, "pelinart.store", QtInfoMsg)

namespace store {
namespace {

const char* const statementTexts[] = {
    sql::queryByTotalStrokes,
    sql::queryRadicalsByStrokes,
    sql::queryByRadicalAndExtraStrokes,
    sql::queryReadingsOfHan,
    sql::queryHanOfReading,
    sql::queryEditorHanOfReading,
    sql::insertEntry,
    sql::deleteEntry,
};

// Long enough for another tool's import to end, short enough for a user to wait.
constexpr int toolBusyTimeoutMs = 2000;
// The program's own changes wait this long for a tool that is reading the
// file (a look-up, an export or a check reads for well under a second).
constexpr int programBusyTimeoutMs = 1000;

OpenResult failedOpen(const QString& detail, OpenProblem problem = OpenProblem::Unusable) {
    qCWarning(lcStore) << "cannot open the dictionary:" << detail;
    return {false, QStringLiteral("unexpected error"), detail, problem};
}

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The process that holds a lock SQLite takes on the file (its lock bytes
// start at 1 GiB), and that process's name; 0 when none holds one. A file
// open in this process is not asked: closing a descriptor of it would drop
// this process's own locks.
pid_t lockHolder(const QByteArray& nativePath, QString& name) {
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 2 + 510; // the pending and reserved bytes, then the shared range
    const bool asked = ::fcntl(fd, F_GETLK, &lock) == 0;
    ::close(fd);
    if (!asked || lock.l_type == F_UNLCK || lock.l_pid <= 0)
        return 0;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(lock.l_pid));
    if (comm.open(QIODevice::ReadOnly))
        name = QString::fromLocal8Bit(comm.readAll()).trimmed();
    return lock.l_pid;
}

OpenProblem problemOf(int code) {
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return OpenProblem::InUse;
    if (primary == SQLITE_CANTOPEN)
        return OpenProblem::Missing;
    return OpenProblem::Unusable;
}

OpenResult failedOpen(int code) {
    return failedOpen(DictionaryDb::describe(code), problemOf(code));
}

// Why the last change failed; in use when another process holds the file.
// The program is not told who reads beside it: asking would open and close
// the file in this process, and so drop the program's own lock on it.
StatementResult failedChange(sqlite3* db, Sharing sharing) {
    const int code = sqlite3_extended_errcode(db);
    if (isBusy(code) && sharing == Sharing::Exclusive)
        return {false, 0,
                QCoreApplication::translate("DictionaryDb",
                                            "Another program is reading the dictionary: try "
                                            "again in a moment."),
                true};
    if (isBusy(code))
        return {false, 0,
                DictionaryDb::describeBusy(QFile::decodeName(sqlite3_db_filename(db, "main"))),
                true};
    // A change writes its journal beside the file: a folder that cannot be
    // written makes it fail to open, which says nothing of the file.
    const QString path = QFile::decodeName(sqlite3_db_filename(db, "main"));
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if ((code & 0xff) == SQLITE_CANTOPEN && ::access(folder.constData(), W_OK) != 0)
        return {false, 0,
                QCoreApplication::translate("DictionaryDb",
                                            "The folder %1 cannot be written, and a change to the "
                                            "dictionary needs to write beside the file.")
                    .arg(QFileInfo(path).absolutePath()),
                false};
    return {false, 0, DictionaryDb::describe(code), false};
}

// Reads one field by name; false when the column is absent or NULL.
bool field(const Statement& stmt, int column, QString& out) {
    if (column < 0 || stmt.isNull(column))
        return false;
    out = stmt.text(column);
    return true;
}

} // namespace

DictionaryDb::DictionaryDb(QString path, QByteArray key, Sharing sharing)
    : path_(std::move(path)), key_(std::move(key)), sharing_(sharing) {}

DictionaryDb::~DictionaryDb() {
    close();
}

void DictionaryDb::close() {
    // Statements must go before the connection they belong to.
    for (auto& stmt : statements_)
        stmt = Statement();
    db_.reset();
}

QString DictionaryDb::describe(int code) {
    switch (code & 0xff) {
    case SQLITE_READONLY:
        return QCoreApplication::translate(
            "DictionaryDb", "The dictionary file cannot be written (it is read-only).");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // The program holds its dictionary exclusively while it runs.
        return QCoreApplication::translate(
            "DictionaryDb", "Pelinart is running and holds the dictionary: quit it first.");
    case SQLITE_FULL:
        return QCoreApplication::translate("DictionaryDb", "The disk is full.");
    case SQLITE_IOERR:
        return QCoreApplication::translate("DictionaryDb",
                                           "The dictionary file could not be read or written.");
    case SQLITE_CORRUPT:
        return QCoreApplication::translate("DictionaryDb", "The dictionary file is damaged.");
    case SQLITE_NOTADB:
        return QCoreApplication::translate(
            "DictionaryDb", "The dictionary file is not a dictionary, or its password is wrong.");
    case SQLITE_CANTOPEN:
        return QCoreApplication::translate("DictionaryDb", "The dictionary file cannot be opened.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QCoreApplication::translate("DictionaryDb",
                                           "Access to the dictionary file was refused.");
    case SQLITE_CONSTRAINT:
        return QCoreApplication::translate("DictionaryDb", "The dictionary refused the entry.");
    default:
        return QCoreApplication::translate("DictionaryDb", "The dictionary reported error %1.")
            .arg(code);
    }
}

QString DictionaryDb::describeUnreachable(const QString& path, int error) {
    switch (error) {
    case ENOENT:
        // A name that was not UTF-8 reached us with its bytes replaced.
        if (path.contains(QChar::ReplacementCharacter))
            return QCoreApplication::translate(
                       "DictionaryDb", "The name %1 is not UTF-8 text, which this program cannot "
                                       "pass on: give the file a name in UTF-8.")
                .arg(path);
        return QCoreApplication::translate("DictionaryDb", "The file %1 does not exist.").arg(path);
    case ELOOP:
        return QCoreApplication::translate(
                   "DictionaryDb", "%1 is a loop of symbolic links that never reaches a file.")
            .arg(path);
    case ENOTDIR:
        return QCoreApplication::translate("DictionaryDb", "A part of %1 is not a folder.")
            .arg(path);
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("DictionaryDb",
                                           "%1 cannot be reached: permission denied.")
            .arg(path);
    case ENAMETOOLONG:
        return QCoreApplication::translate("DictionaryDb", "The name %1 is too long.").arg(path);
    default:
        return QCoreApplication::translate("DictionaryDb", "%1 cannot be reached: %2.")
            .arg(path, QString::fromLocal8Bit(std::strerror(error)));
    }
}

// A connection to the file with the key checked, or null with code set
// (notDictionary: it opens but lacks the dictionary's tables).
SqliteHandle DictionaryDb::connect(const QByteArray& nativePath, const QByteArray& key, int access,
                                   int& code, bool& notDictionary) const {
    notDictionary = false;
    sqlite3* raw = nullptr;
    // No create flag: a missing file must never be left behind as an empty one.
    // One thread uses the connection: no locking inside the library for every call.
    code = sqlite3_open_v2(nativePath.constData(), &raw, access | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteHandle candidate(raw);
    if (code != SQLITE_OK)
        return {};
    // A tool waits a moment for another tool's lock; the program's lock lasts
    // as long as the program, and a writer's wait ends with "in use". The
    // program waits for a tool reading beside it before it changes the file.
    sqlite3_busy_timeout(candidate.get(),
                         sharing_ == Sharing::Exclusive ? programBusyTimeoutMs : toolBusyTimeoutMs);
    code = sqlite3_key(candidate.get(), key.constData(), static_cast<int>(key.size()));
    if (code != SQLITE_OK)
        return {};
    // SQLCipher only checks the key at the first statement.
    Statement check(candidate.get(), sql::countTables);
    if (!check.isValid()) {
        code = sqlite3_extended_errcode(candidate.get());
        return {};
    }
    code = check.step();
    if (code != SQLITE_ROW) {
        code = sqlite3_extended_errcode(candidate.get());
        return {};
    }
    code = SQLITE_OK;
    if (sqlite3_column_int(check.get(), 0) != 4) {
        notDictionary = true;
        return {};
    }
    check = Statement();
    return candidate;
}

OpenResult DictionaryDb::openDictionary() {
    const QByteArray nativePath = QFile::encodeName(QFileInfo(path_).absoluteFilePath());
    notice_.clear();
    struct stat info {};
    if (::stat(nativePath.constData(), &info) != 0)
        return failedOpen(describeUnreachable(path_, errno), OpenProblem::Missing);
    if (S_ISDIR(info.st_mode))
        return failedOpen(
            QCoreApplication::translate("DictionaryDb", "%1 is a folder, not a dictionary file.")
                .arg(path_),
            OpenProblem::Missing);
    if (!S_ISREG(info.st_mode))
        return failedOpen(
            QCoreApplication::translate("DictionaryDb", "%1 is not a dictionary file.").arg(path_));
    if (::access(nativePath.constData(), R_OK) != 0)
        return failedOpen(describeUnreachable(path_, errno), OpenProblem::Missing);

    // Every window re-opens on activation: while the program holds its lock
    // no one else can change the file, so the open connection is kept.
    if (db_ && info.st_dev == device_ && info.st_ino == inode_)
        return {true, {}, {}};
    if (key_.isEmpty())
        return failedOpen(QCoreApplication::translate(
            "DictionaryDb", "No password was given for the dictionary: the password is empty."));

    const int access = sharing_ == Sharing::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = SQLITE_OK;
    bool notDictionary = false;
    SqliteHandle candidate = connect(nativePath, key_, access, rc, notDictionary);
    // The same password typed with its marks decomposed, or composed.
    if (!candidate && (rc & 0xff) == SQLITE_NOTADB) {
        const QByteArray composed = PasswordText::composed(key_);
        if (composed != key_) {
            int again = SQLITE_OK;
            candidate = connect(nativePath, composed, access, again, notDictionary);
            if (candidate)
                key_ = composed;
        }
    }
    // A change that was cut short (the tool killed, the power gone) left its
    // journal beside the file: a read-only connection cannot undo it. It is
    // undone now, under the writers' lock, and said.
    if (!candidate && rc == SQLITE_READONLY_ROLLBACK) {
        const QString undone = rollBackInterruptedChange(nativePath);
        if (!undone.isEmpty())
            return failedOpen(undone);
        candidate = connect(nativePath, key_, access, rc, notDictionary);
        if (candidate)
            notice_ = QCoreApplication::translate(
                "DictionaryDb", "A change to the dictionary was interrupted before it was "
                                "finished; it was undone, and the dictionary is as it was "
                                "before that change.");
    }
    if (notDictionary)
        return failedOpen(
            QCoreApplication::translate("DictionaryDb", "%1 is not a dictionary file.").arg(path_));
    if (!candidate) {
        if (isBusy(rc))
            return failedOpen(describeBusy(path_), OpenProblem::InUse);
        return failedOpen(rc);
    }
    execute(candidate.get(), sql::cacheWholeFile);
    const bool readOnly = sqlite3_db_readonly(candidate.get(), "main") == 1;
    // A writer starts only when no one else holds the file (the running
    // program, or a tool reading it): it waits a moment, then says who.
    if (sharing_ == Sharing::Writer && !readOnly &&
        !execute(candidate.get(), sql::probeWriteLock)) {
        const int code = sqlite3_extended_errcode(candidate.get());
        candidate.reset();
        if (isBusy(code))
            return failedOpen(describeBusy(path_), OpenProblem::InUse);
        return failedOpen(code);
    }

    // The table of the user's choices, in a file made before there was one.
    if (!readOnly && (!execute(candidate.get(), sql::createPicks) ||
                      !execute(candidate.get(), sql::createLastPicks)))
        qCWarning(lcStore) << "cannot keep the user's choices:" << sqlite3_errmsg(candidate.get());
    // The program makes sure that no one else holds the file, then keeps a
    // shared lock while it runs: the tools read beside it, and only a writer
    // has to wait until it ends. A read-only file cannot be write-locked.
    if (sharing_ == Sharing::Exclusive &&
        !(readOnly ? execute(candidate.get(), sql::lockShared)
                   : execute(candidate.get(), sql::lockExclusive) &&
                         execute(candidate.get(), sql::lockSharedAgain)))
        return failedOpen(sqlite3_extended_errcode(candidate.get()));

    close();
    db_ = std::move(candidate);
    device_ = info.st_dev;
    inode_ = info.st_ino;
    qCDebug(lcStore) << "dictionary opened" << (readOnly ? "read-only" : "read-write");
    return {true, {}, {}};
}

void DictionaryDb::keepShared() {
    if (sharing_ != Sharing::Exclusive || !db_ || sqlite3_db_readonly(db_.get(), "main") == 1)
        return;
    if (!execute(db_.get(), sql::lockSharedAgain))
        qCWarning(lcStore) << "cannot take the shared lock again:" << sqlite3_errmsg(db_.get());
}

Statement* DictionaryDb::statement(StatementId id) {
    if (!db_)
        return nullptr;
    Statement& stmt = statements_[id];
    if (!stmt.isValid()) {
        stmt = Statement(db_.get(), statementTexts[id]);
        if (!stmt.isValid()) {
            qCWarning(lcStore) << "statement rejected:" << statementTexts[id]
                               << sqlite3_errmsg(db_.get());
            return nullptr;
        }
    }
    stmt.reset();
    return &stmt;
}

template <typename Row, typename Fill>
QueryStatus DictionaryDb::runQuery(StatementId id, std::initializer_list<QString> values, Fill fill,
                                   const Visitor<Row>& visit) {
    Statement* stmt = statement(id);
    if (!stmt)
        return QueryStatus::Failed;
    int index = 1;
    for (const QString& value : values) {
        if (!stmt->bind(index++, value))
            return QueryStatus::Failed;
    }
    QueryStatus status = QueryStatus::Done;
    for (;;) {
        const int rc = stmt->step();
        if (rc == SQLITE_DONE)
            break;
        Row row;
        if (rc != SQLITE_ROW || !fill(*stmt, row)) {
            status = QueryStatus::Failed;
            break;
        }
        visit(row);
    }
    stmt->reset();
    return status;
}

QueryStatus DictionaryDb::queryByTotalStrokes(const QString& count,
                                              const Visitor<StrokeEntry>& visit) {
    return runQuery<StrokeEntry>(
        ByTotalStrokes, {count.trimmed()},
        [](const Statement& s, StrokeEntry& row) {
            return field(s, s.column("han"), row.han) && field(s, s.column("uni"), row.uni) &&
                   field(s, s.column("bo"), row.bo);
        },
        visit);
}

QueryStatus DictionaryDb::queryRadicalsByStrokes(const QString& count,
                                                 const Visitor<LabelledEntry>& visit) {
    return runQuery<LabelledEntry>(
        RadicalsByStrokes, {count.trimmed()},
        [](const Statement& s, LabelledEntry& row) {
            return field(s, s.column("bo"), row.text) && field(s, s.column("uni"), row.uni);
        },
        visit);
}

QueryStatus DictionaryDb::queryByRadicalAndExtraStrokes(const QString& radical,
                                                        const QString& extra,
                                                        const Visitor<LabelledEntry>& visit) {
    if (radical.isEmpty())
        return QueryStatus::Skipped;
    return runQuery<LabelledEntry>(
        ByRadicalAndExtraStrokes, {radical, extra},
        [](const Statement& s, LabelledEntry& row) {
            return field(s, s.column("han"), row.text) && field(s, s.column("uni"), row.uni);
        },
        visit);
}

namespace {
bool fillDictEntry(const Statement& s, DictEntry& row) {
    return field(s, s.column("viet"), row.viet) && field(s, s.column("han"), row.han) &&
           field(s, s.column("nghia"), row.nghia);
}
} // namespace

QueryStatus DictionaryDb::queryReadingsOfHan(const QString& character,
                                             const Visitor<DictEntry>& visit) {
    const QString value = character.trimmed();
    if (value.isEmpty())
        return QueryStatus::Skipped;
    return runQuery<DictEntry>(ReadingsOfHan, {value}, fillDictEntry, visit);
}

QueryStatus DictionaryDb::queryHanOfReading(const QString& syllable,
                                            const Visitor<DictEntry>& visit) {
    const QString value = syllable.trimmed();
    if (value.isEmpty())
        return QueryStatus::Skipped;
    return runQuery<DictEntry>(HanOfReading, {value}, fillDictEntry, visit);
}

QueryStatus DictionaryDb::queryEditorHanOfReading(const QString& syllable,
                                                  const Visitor<DictEntry>& visit) {
    return runQuery<DictEntry>(
        EditorHanOfReading, {syllable.trimmed()},
        [](const Statement& s, DictEntry& row) { return field(s, s.column("han"), row.han); },
        visit);
}

namespace {

// The UTF-8 bytes of a column: compared as the dictionary sorts text.
QByteArrayView columnBytes(const Statement& stmt, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), column));
    return {data, data ? sqlite3_column_bytes(stmt.get(), column) : 0};
}

int compareBytes(QByteArrayView a, QByteArrayView b) {
    const int common = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (common != 0 || a.size() == b.size())
        return common;
    return a.size() < b.size() ? -1 : 1;
}

// The weights, marks and glosses of a dictionary, sorted by (reading,
// character) as the tables give them, in one buffer: found by binary search,
// with no allocation per row.
class PairTable {
public:
    struct Pair {
        qsizetype offset;
        qsizetype vietSize;
        qsizetype hanSize;
        int weight;
        qsizetype kind;  // index into kinds, -1 for none
        qsizetype gloss; // index into glosses, -1 for none
        bool glossGiven; // to the pair's first entry already
    };

    // Reads weights then marks, each in (viet, han) order; false on a read error.
    bool read(Statement& weights, Statement& marks) {
        int rc = SQLITE_ROW;
        while ((rc = weights.step()) == SQLITE_ROW) {
            pairs_.push_back(
                {buffer_.size(), 0, 0, sqlite3_column_int(weights.get(), 2), -1, -1, false});
            const QByteArrayView viet = columnBytes(weights, 0), han = columnBytes(weights, 1);
            buffer_.append(viet).append(han);
            pairs_.back().vietSize = viet.size();
            pairs_.back().hanSize = han.size();
        }
        if (rc != SQLITE_DONE)
            return false;
        while ((rc = marks.step()) == SQLITE_ROW) {
            const QString kind = marks.text(2);
            qsizetype index = kinds_.indexOf(kind);
            if (index < 0) {
                index = kinds_.size();
                kinds_.append(kind);
            }
            findOrAdd(columnBytes(marks, 0), columnBytes(marks, 1)).kind = index;
        }
        return rc == SQLITE_DONE;
    }
    // Reads the glosses, in (viet, han) order; false on a read error.
    bool readGlosses(Statement& glosses) {
        int rc = SQLITE_ROW;
        while ((rc = glosses.step()) == SQLITE_ROW) {
            findOrAdd(columnBytes(glosses, 0), columnBytes(glosses, 1)).gloss = glosses_.size();
            glosses_.append(glosses.text(2));
        }
        return rc == SQLITE_DONE;
    }

    Pair* find(QByteArrayView viet, QByteArrayView han) {
        const auto at = std::partition_point(
            pairs_.begin(), pairs_.end(), [&](const Pair& p) { return compare(p, viet, han) < 0; });
        return at != pairs_.end() && compare(*at, viet, han) == 0 ? &*at : nullptr;
    }
    QString kind(const Pair& pair) const { return pair.kind < 0 ? QString() : kinds_[pair.kind]; }
    // The pair's gloss for the first entry that asks: the bundled entry comes
    // before any the user added for the same reading and character, and
    // those keep their own meaning alone.
    QString takeGloss(Pair& pair) const {
        if (pair.gloss < 0 || pair.glossGiven)
            return QString();
        pair.glossGiven = true;
        return glosses_[pair.gloss];
    }

private:
    Pair& findOrAdd(QByteArrayView viet, QByteArrayView han) {
        if (Pair* pair = find(viet, han))
            return *pair;
        // Not weighed: rare, so a sorted insert is affordable.
        const auto at = std::partition_point(
            pairs_.begin(), pairs_.end(), [&](const Pair& p) { return compare(p, viet, han) < 0; });
        const qsizetype index = at - pairs_.begin();
        pairs_.insert(at, {buffer_.size(), viet.size(), han.size(), 0, -1, -1, false});
        buffer_.append(viet).append(han);
        return pairs_[static_cast<size_t>(index)];
    }
    int compare(const Pair& p, QByteArrayView viet, QByteArrayView han) const {
        const QByteArrayView data(buffer_);
        const int byReading = compareBytes(data.sliced(p.offset, p.vietSize), viet);
        return byReading != 0 ? byReading
                              : compareBytes(data.sliced(p.offset + p.vietSize, p.hanSize), han);
    }

    QByteArray buffer_;
    std::vector<Pair> pairs_;
    QStringList kinds_;
    QStringList glosses_;
};

} // namespace

QueryStatus DictionaryDb::queryRankedEntries(const Visitor<RankedEntry>& visit) {
    if (!db_)
        return QueryStatus::Failed;
    // Run once per load: prepared here rather than kept.
    Statement tables(db_.get(), sql::hasRankingTables);
    if (!tables.isValid() || tables.step() != SQLITE_ROW)
        return QueryStatus::Failed;
    PairTable pairs;
    if (sqlite3_column_int(tables.get(), 0) == 2) {
        Statement weights(db_.get(), sql::queryWeights);
        Statement marks(db_.get(), sql::queryMarks);
        if (!weights.isValid() || !marks.isValid() || !pairs.read(weights, marks))
            return QueryStatus::Failed;
    }
    Statement glossTable(db_.get(), sql::hasGlosses);
    if (!glossTable.isValid() || glossTable.step() != SQLITE_ROW)
        return QueryStatus::Failed;
    if (sqlite3_column_int(glossTable.get(), 0) == 1) {
        Statement glosses(db_.get(), sql::queryGlosses);
        if (!glosses.isValid() || !pairs.readGlosses(glosses))
            return QueryStatus::Failed;
    }
    Statement entries(db_.get(), sql::selectAllEntries);
    if (!entries.isValid())
        return QueryStatus::Failed;
    int rc = SQLITE_ROW;
    while ((rc = entries.step()) == SQLITE_ROW) {
        RankedEntry row{entries.text(0), entries.text(1), entries.text(2), 0, {}, {}};
        if (PairTable::Pair* pair = pairs.find(columnBytes(entries, 0), columnBytes(entries, 1))) {
            row.weight = pair->weight;
            row.kind = pairs.kind(*pair);
            row.gloss = pairs.takeGloss(*pair);
        }
        visit(row);
    }
    return rc == SQLITE_DONE ? QueryStatus::Done : QueryStatus::Failed;
}

QueryStatus DictionaryDb::queryUserPairs(UserPairs& pairs) {
    pairs = {};
    if (!db_)
        return QueryStatus::Failed;
    Statement has(db_.get(), sql::hasUserLayer);
    if (!has.isValid() || has.step() != SQLITE_ROW)
        return QueryStatus::Failed;
    if (sqlite3_column_int(has.get(), 0) == 0)
        return QueryStatus::Skipped;
    for (const auto& [query, into] : {std::pair{sql::queryOwnEntries, &pairs.own},
                                      std::pair{sql::queryDeletedEntries, &pairs.deleted}}) {
        Statement read(db_.get(), query);
        if (!read.isValid())
            return QueryStatus::Failed;
        int rc;
        while ((rc = read.step()) == SQLITE_ROW)
            into->emplace_back(read.text(0), read.text(1));
        if (rc != SQLITE_DONE)
            return QueryStatus::Failed;
    }
    return QueryStatus::Done;
}

QueryStatus DictionaryDb::queryContentStamp(ContentStamp& stamp) {
    stamp = {};
    if (!db_)
        return QueryStatus::Failed;
    // A file made before stamps has no such table: nothing fits it.
    Statement has(db_.get(), sql::hasContentStamp);
    if (!has.isValid() || has.step() != SQLITE_ROW)
        return QueryStatus::Failed;
    if (sqlite3_column_int(has.get(), 0) == 0)
        return QueryStatus::Skipped;
    Statement read(db_.get(), sql::queryContentStamp);
    if (!read.isValid())
        return QueryStatus::Failed;
    const int rc = read.step();
    if (rc == SQLITE_ROW)
        stamp = {read.text(0), sqlite3_column_int64(read.get(), 1)};
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? QueryStatus::Done : QueryStatus::Failed;
}

StatementResult DictionaryDb::runChange(StatementId id, std::initializer_list<QString> values) {
    const auto shared = qScopeGuard([this] { keepShared(); });
    Statement* stmt = statement(id);
    if (!stmt)
        return {false, 0,
                db_ ? describe(sqlite3_errcode(db_.get()))
                    : QCoreApplication::translate("DictionaryDb", "The dictionary is not open.")};
    int index = 1;
    for (const QString& value : values) {
        if (!stmt->bind(index++, value))
            return {false, 0, describe(sqlite3_errcode(db_.get()))};
    }
    const int rc = stmt->step();
    StatementResult result;
    if (rc == SQLITE_DONE) {
        result.ok = true;
        result.changedRows = sqlite3_changes(db_.get());
    } else {
        result = failedChange(db_.get(), sharing_);
        qCWarning(lcStore) << "change failed:" << sqlite3_errmsg(db_.get());
    }
    stmt->reset();
    return result;
}

StatementResult DictionaryDb::insertEntry(const DictEntry& entry) {
    return runChange(InsertEntry, {entry.viet, entry.han, entry.nghia});
}

StatementResult DictionaryDb::deleteEntry(const QString& reading, const QString& character) {
    return runChange(DeleteEntry, {reading, character});
}

StatementResult DictionaryDb::changePassword(const QByteArray& given) {
    if (const QString refused = PasswordText::refusal(given); !refused.isEmpty())
        return {false, 0, refused};
    const QByteArray newPassword = PasswordText::composed(given);
    const OpenResult opened = openDictionary();
    if (!opened.ok)
        return {false, 0, opened.detail};
    const auto shared = qScopeGuard([this] { keepShared(); });
    if (sqlite3_db_readonly(db_.get(), "main") == 1)
        return {false, 0, describe(SQLITE_READONLY)};
    // Every page is written again under the new key inside one transaction:
    // a failure rolls back and the file keeps the old key. SQLCipher 3's
    // rekey answers OK even when its transaction could not run (another
    // process writing), and this connection still reads with the old key:
    // only the file opened anew with the new key says that it is in force.
    int rc =
        sqlite3_rekey(db_.get(), newPassword.constData(), static_cast<int>(newPassword.size()));
    // The connection's keys may be half changed: it goes either way, and the
    // next open starts again from the file.
    close();
    const QByteArray nativePath = QFile::encodeName(QFileInfo(path_).absoluteFilePath());
    const int access = SQLITE_OPEN_READWRITE;
    bool notDictionary = false;
    int verified = SQLITE_OK;
    // Another reader's lock may hold the check back a moment (each try waits
    // as a tool's open does).
    for (int tries = 0; rc == SQLITE_OK && tries < 3; ++tries) {
        if (connect(nativePath, newPassword, access, verified, notDictionary))
            break;
        if (!isBusy(verified) || tries == 2)
            rc = notDictionary ? SQLITE_NOTADB : verified;
    }
    if (rc != SQLITE_OK) {
        // The old password is still the one: open with it again, as before.
        QString detail;
        int old = SQLITE_OK;
        if (!connect(nativePath, key_, access, old, notDictionary) && !isBusy(old)) {
            detail = describe(old);
        } else if (isBusy(rc) || isBusy(old) || isHeldElsewhere(path_, key_)) {
            detail = describeBusy(path_);
        } else {
            detail = QCoreApplication::translate(
                "DictionaryDb", "The new password could not be written into the file (another "
                                "program may have been changing it at the same time): try again.");
        }
        qCWarning(lcStore) << "cannot change the dictionary's password:" << detail;
        openDictionary();
        return {false, 0, detail, isBusy(rc) || isBusy(old)};
    }
    key_ = newPassword;
    qCInfo(lcStore) << "the dictionary's password was changed";
    if (const OpenResult reopened = openDictionary(); !reopened.ok)
        qCWarning(lcStore) << "the dictionary could not be opened again:" << reopened.detail;
    return {true, 0, {}};
}

QueryStatus DictionaryDb::queryPicks(const Visitor<Pick>& visit) {
    if (!db_)
        return QueryStatus::Failed;
    // When each was picked last, where the file keeps it.
    Statement hasTimes(db_.get(), sql::hasLastPicks);
    const bool times = hasTimes.isValid() && hasTimes.step() == SQLITE_ROW &&
                       sqlite3_column_int(hasTimes.get(), 0) == 1;
    Statement stmt(db_.get(), times ? sql::queryPicksWithTimes : sql::queryPicks);
    if (!stmt.isValid()) {
        // A file opened read-only that never had the table: no choices yet.
        Statement has(db_.get(), sql::hasPicksTable);
        const bool none =
            has.isValid() && has.step() == SQLITE_ROW && sqlite3_column_int(has.get(), 0) == 0;
        return none ? QueryStatus::Done : QueryStatus::Failed;
    }
    int rc = SQLITE_ROW;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        Pick pick;
        if (!field(stmt, 0, pick.viet) || !field(stmt, 1, pick.han))
            return QueryStatus::Failed;
        pick.count = std::min(sqlite3_column_int(stmt.get(), 2), Pick::maxCount);
        if (times)
            pick.last = std::max<qint64>(sqlite3_column_int64(stmt.get(), 3), 0);
        visit(pick);
    }
    return rc == SQLITE_DONE ? QueryStatus::Done : QueryStatus::Failed;
}

StatementResult DictionaryDb::savePicks(const std::vector<Pick>& picks) {
    const auto shared = qScopeGuard([this] { keepShared(); });
    if (!db_)
        return {false, 0,
                QCoreApplication::translate("DictionaryDb", "The dictionary is not open.")};
    Statement save(db_.get(), sql::savePick);
    Statement remove(db_.get(), sql::deletePick);
    Statement saveLast(db_.get(), sql::saveLastPick);
    Statement removeLast(db_.get(), sql::deleteLastPick);
    if (!save.isValid() || !remove.isValid() || !saveLast.isValid() || !removeLast.isValid() ||
        !execute(db_.get(), "BEGIN"))
        return failedChange(db_.get(), sharing_);
    StatementResult result{true, 0, {}};
    const auto run = [](Statement& stmt, const Pick& pick, const QString* value) {
        stmt.reset();
        stmt.bind(1, pick.viet);
        stmt.bind(2, pick.han);
        if (value)
            stmt.bind(3, *value);
        return stmt.step() == SQLITE_DONE;
    };
    for (const Pick& pick : picks) {
        bool done;
        if (pick.count > 0) {
            const QString count = QString::number(std::min(pick.count, Pick::maxCount));
            const QString last = QString::number(pick.last);
            done = run(save, pick, &count) && (pick.last <= 0 || run(saveLast, pick, &last));
        } else {
            done = run(remove, pick, nullptr) && run(removeLast, pick, nullptr);
        }
        if (!done) {
            result = failedChange(db_.get(), sharing_);
            break;
        }
        ++result.changedRows;
    }
    save.reset();
    remove.reset();
    saveLast.reset();
    removeLast.reset();
    if (!result.ok || !execute(db_.get(), "COMMIT")) {
        if (result.ok)
            result = failedChange(db_.get(), sharing_);
        execute(db_.get(), "ROLLBACK");
    }
    return result;
}

StatementResult DictionaryDb::forgetAllPicks() {
    const auto shared = qScopeGuard([this] { keepShared(); });
    if (!db_)
        return {false, 0,
                QCoreApplication::translate("DictionaryDb", "The dictionary is not open.")};
    if (!execute(db_.get(), "BEGIN"))
        return failedChange(db_.get(), sharing_);
    const bool picksGone = execute(db_.get(), sql::deleteAllPicks);
    const int forgotten = sqlite3_changes(db_.get());
    if (!picksGone || !execute(db_.get(), sql::deleteAllLastPicks) ||
        !execute(db_.get(), "COMMIT")) {
        const StatementResult failed = failedChange(db_.get(), sharing_);
        execute(db_.get(), "ROLLBACK");
        return failed;
    }
    return {true, forgotten, {}};
}

namespace {

// One key for a (reading, character, meaning) triple: each part is preceded
// by its length, so no text inside a part can make two triples meet.
QString tripleKey(const QString& viet, const QString& han, const QString& nghia) {
    QString key;
    key.reserve(viet.size() + han.size() + nghia.size() + 24);
    for (const QString* part : {&viet, &han, &nghia})
        key += QString::number(part->size()) + QLatin1Char(':') + *part;
    return key;
}

qint64 stepsOf(const Statement& stmt) {
    return stmt.isValid() ? sqlite3_stmt_status(stmt.get(), SQLITE_STMTSTATUS_VM_STEP, 0) : 0;
}

} // namespace

StatementResult DictionaryDb::insertEntries(const std::vector<DictEntry>& entries, qint64* steps) {
    const auto shared = qScopeGuard([this] { keepShared(); });
    if (!db_)
        return {false, 0,
                QCoreApplication::translate("DictionaryDb", "The dictionary is not open.")};
    Statement present(db_.get(), sql::selectAllEntries);
    Statement* insert = statement(InsertEntry);
    if (!present.isValid() || !insert || !execute(db_.get(), "BEGIN"))
        return failedChange(db_.get(), sharing_);
    const qint64 insertStepsBefore = stepsOf(*insert);
    StatementResult result{true, 0, {}};
    // Read inside the transaction, so that what is compared is what is written to.
    QSet<QString> known;
    int rc = SQLITE_ROW;
    while ((rc = present.step()) == SQLITE_ROW)
        known.insert(tripleKey(present.text(0), present.text(1), present.text(2)));
    if (rc != SQLITE_DONE)
        result = failedChange(db_.get(), sharing_);
    for (size_t i = 0; result.ok && i < entries.size(); ++i) {
        const DictEntry& entry = entries[i];
        QString key = tripleKey(entry.viet, entry.han, entry.nghia);
        if (known.contains(key))
            continue;
        insert->reset();
        insert->bind(1, entry.viet);
        insert->bind(2, entry.han);
        insert->bind(3, entry.nghia);
        if (insert->step() != SQLITE_DONE) {
            result = failedChange(db_.get(), sharing_);
            break;
        }
        known.insert(std::move(key));
        ++result.changedRows;
    }
    if (steps)
        *steps = stepsOf(present) + stepsOf(*insert) - insertStepsBefore;
    insert->reset();
    present.reset();
    if (!result.ok || !execute(db_.get(), "COMMIT")) {
        if (result.ok)
            result = failedChange(db_.get(), sharing_);
        execute(db_.get(), "ROLLBACK");
    }
    return result;
}

QueryStatus DictionaryDb::forEachEntry(const Visitor<DictEntry>& visit) {
    if (!db_)
        return QueryStatus::Failed;
    Statement stmt(db_.get(), sql::selectAllEntries);
    int rc = SQLITE_ROW;
    while (stmt.isValid() && (rc = stmt.step()) == SQLITE_ROW) {
        DictEntry row;
        if (!fillDictEntry(stmt, row))
            return QueryStatus::Failed;
        visit(row);
    }
    return stmt.isValid() && rc == SQLITE_DONE ? QueryStatus::Done : QueryStatus::Failed;
}

} // namespace store

namespace store {

QString DictionaryDb::describeBusy(const QString& path) {
    QString name;
    const pid_t holder = lockHolder(QFile::encodeName(QFileInfo(path).absoluteFilePath()), name);
    if (holder == 0 || name == QLatin1String("pelinart"))
        return describe(SQLITE_BUSY);
    return QCoreApplication::translate("DictionaryDb",
                                       "Another program (%1, process %2) is using the dictionary: "
                                       "wait until it has finished, or quit it first.")
        .arg(name.isEmpty() ? QStringLiteral("?") : name)
        .arg(holder);
}

QString DictionaryDb::rollBackInterruptedChange(const QByteArray& nativePath) const {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(nativePath.constData(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteHandle writer(raw);
    if (rc != SQLITE_OK) {
        const int error = errno;
        return QCoreApplication::translate(
                   "DictionaryDb", "A change to the dictionary was interrupted and cannot be "
                                   "undone, because the file cannot be written: %1")
            .arg(::access(nativePath.constData(), W_OK) != 0 ? describeUnreachable(path_, error)
                                                             : describe(rc));
    }
    sqlite3_busy_timeout(writer.get(), toolBusyTimeoutMs);
    sqlite3_key(writer.get(), key_.constData(), static_cast<int>(key_.size()));
    // The first read of a writer finds the journal and plays it back under
    // an exclusive lock.
    if (!execute(writer.get(), sql::countTables)) {
        rc = sqlite3_extended_errcode(writer.get());
        if (isBusy(rc))
            return describeBusy(path_);
        return QCoreApplication::translate(
                   "DictionaryDb", "A change to the dictionary was interrupted and could not be "
                                   "undone: %1")
            .arg(describe(rc));
    }
    qCInfo(lcStore) << "an interrupted change to the dictionary was undone";
    return {};
}

bool DictionaryDb::isHeldElsewhere(const QString& path, const QByteArray& key) {
    // Opened as a writer opens it, then a write lock taken and given back.
    const DictionaryDb probe(path, key, Sharing::Writer);
    int code = SQLITE_OK;
    bool notDictionary = false;
    const SqliteHandle db = probe.connect(QFile::encodeName(QFileInfo(path).absoluteFilePath()),
                                          key, SQLITE_OPEN_READWRITE, code, notDictionary);
    if (!db)
        return isBusy(code);
    return isBusy(sqlite3_exec(db.get(), sql::probeWriteLock, nullptr, nullptr, nullptr));
}

IntegrityResult DictionaryDb::checkIntegrity(CheckDepth depth) {
    IntegrityResult result;
    if (!db_) {
        result.detail = QStringLiteral("The dictionary is not open.");
        return result;
    }
    Statement stmt(db_.get(), depth == CheckDepth::Full ? sql::integrityCheck : sql::quickCheck);
    int rc = stmt.isValid() ? SQLITE_ROW : stmt.prepareError();
    while (stmt.isValid() && (rc = stmt.step()) == SQLITE_ROW) {
        const QString row = stmt.text(0);
        if (row != QLatin1String("ok"))
            result.problems << row;
    }
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(db_.get());
        if (isBusy(rc) || isBusy(code)) {
            result.detail = describe(code);
            return result;
        }
        // A page that cannot even be read is damage too.
        result.problems << describe(code);
    }
    result.verdict = result.problems.isEmpty() ? IntegrityResult::Verdict::Sound
                                               : IntegrityResult::Verdict::Damaged;
    if (!result.problems.isEmpty())
        qCWarning(lcStore) << "the dictionary is damaged:" << result.problems;
    return result;
}

SalvageReport DictionaryDb::salvage(const char* sqlText,
                                    const std::function<bool(const Statement&)>& take) {
    SalvageReport report;
    if (!db_) {
        report.tableLost = true;
        return report;
    }
    Statement stmt(db_.get(), sqlText);
    if (!stmt.isValid()) {
        report.tableLost = true;
        return report;
    }
    // Reads the rows numbered from `first` on until the end or an error; last
    // is the number of the last row read.
    const auto readFrom = [&](qint64 first, qint64& last) {
        stmt.reset();
        sqlite3_bind_int64(stmt.get(), 1, first);
        int rc = SQLITE_ROW;
        while ((rc = stmt.step()) == SQLITE_ROW) {
            last = sqlite3_column_int64(stmt.get(), 0);
            if (take(stmt))
                ++report.rowsRead;
        }
        stmt.reset();
        return rc;
    };
    // Whether a read from `first` on reaches its first row (or the end)
    // without touching the damaged part.
    const auto readable = [&](qint64 first) {
        stmt.reset();
        sqlite3_bind_int64(stmt.get(), 1, first);
        const int rc = stmt.step();
        stmt.reset();
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    // Rows are numbered from 1 as they are added.
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    qint64 next = 0;
    qint64 gap = -1; // the first row number of a damaged part not yet reported
    for (;;) {
        qint64 last = next - 1;
        const int rc = readFrom(next, last);
        if (gap >= 0 && last >= next) {
            // What lies between the last row read and the first one after
            // the damage was lost (or never there).
            qint64 firstAfter = next;
            stmt.reset();
            sqlite3_bind_int64(stmt.get(), 1, next);
            if (stmt.step() == SQLITE_ROW)
                firstAfter = sqlite3_column_int64(stmt.get(), 0);
            stmt.reset();
            report.skipped.push_back({gap, firstAfter - 1});
            qCWarning(lcStore) << "rows" << gap << "to" << firstAfter - 1 << "cannot be read";
            gap = -1;
        }
        if (rc == SQLITE_DONE)
            break;
        const qint64 damaged = last + 1;
        if (gap < 0)
            gap = damaged;
        if (isBusy(rc))
            break;
        // The rows after `last` lie on a page that cannot be read. A read
        // that starts inside that page fails, one that starts after it does
        // not: find the first row number after it that reads, by doubling
        // the step, then halving back.
        qint64 step = 1;
        while (step <= (highest - damaged) / 2 && !readable(damaged + step))
            step *= 2;
        if (step > (highest - damaged) / 2)
            break;
        qint64 bad = step == 1 ? damaged : damaged + step / 2;
        qint64 good = damaged + step;
        while (good - bad > 1) {
            const qint64 middle = bad + (good - bad) / 2;
            (readable(middle) ? good : bad) = middle;
        }
        next = good;
    }
    if (gap >= 0) {
        report.skipped.push_back({gap, -1});
        qCWarning(lcStore) << "rows from" << gap << "on cannot be read";
    }
    return report;
}

SalvageReport DictionaryDb::salvageEntries(const Visitor<DictEntry>& visit) {
    return salvage(sql::salvageEntries, [&](const Statement& s) {
        DictEntry row;
        if (!field(s, 1, row.viet) || !field(s, 2, row.han) || !field(s, 3, row.nghia))
            return false;
        visit(row);
        return true;
    });
}

SalvageReport DictionaryDb::salvagePicks(const Visitor<Pick>& visit) {
    if (!db_)
        return {0, {}, true};
    Statement has(db_.get(), sql::hasPicksTable);
    if (has.isValid() && has.step() == SQLITE_ROW && sqlite3_column_int(has.get(), 0) == 0)
        return {}; // a file made before there were choices
    return salvage(sql::salvagePicks, [&](const Statement& s) {
        Pick pick;
        if (!field(s, 1, pick.viet) || !field(s, 2, pick.han))
            return false;
        pick.count = sqlite3_column_int(s.get(), 3);
        visit(pick);
        return true;
    });
}

} // namespace store
