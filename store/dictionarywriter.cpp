/*
 * Creates a new SQLite dictionary file keyed with sqlite3_key and fills it inside one transaction
 * that finish() commits. The constructor opens the file, sets the key, begins the transaction,
 * creates the tables and prepares one insert statement per kind of row. Each add method passes its
 * values to insert(), which binds them in order. The first failure is kept in error_ and makes
 * every later add or finish do nothing. Destroying the writer before a successful finish() rolls
 * the transaction back.
 */
#include "store/dictionarywriter.h"

#include "store/dictionarydb.h"
#include "store/sql.h"

#include <QFileInfo>
#include <QUuid>

namespace store {

DictionaryWriter::DictionaryWriter(const QString& path, const QByteArray& key) {
    if (QFileInfo::exists(path)) {
        fail(QStringLiteral("%1 exists already").arg(path));
        return;
    }
    // A path that already exists is refused above, so SQLITE_OPEN_CREATE always makes a new file
    // here.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toLocal8Bit().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle is taken into db_ before rc is checked, so one returned with a failed open is
    // still owned and released.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        fail(DictionaryDb::describe(rc));
        return;
    }
    // The key is set before any statement touches the file. From BEGIN on, every row stays in the
    // open transaction until finish() commits it.
    if (sqlite3_key(db_.get(), key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
        !execute(db_.get(), "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; BEGIN;") ||
        !execute(db_.get(), sql::createSchema) || !execute(db_.get(), sql::createPicks) ||
        !execute(db_.get(), sql::createLastPicks)) {
        fail(QString::fromUtf8(sqlite3_errmsg(db_.get())));
        return;
    }
    entry_ = Statement(db_.get(), sql::insertEntry);
    stroke_ = Statement(db_.get(), sql::insertStrokeRow);
    radical_ = Statement(db_.get(), sql::insertRadicalRow);
    radicalChar_ = Statement(db_.get(), sql::insertRadicalCharRow);
    weight_ = Statement(db_.get(), sql::insertWeight);
    mark_ = Statement(db_.get(), sql::insertMark);
    gloss_ = Statement(db_.get(), sql::insertGloss);
    // Any statement that failed to prepare fails the writer, so insert() never runs on an invalid
    // statement.
    if (!entry_.isValid() || !stroke_.isValid() || !radical_.isValid() || !radicalChar_.isValid() ||
        !weight_.isValid() || !mark_.isValid() || !gloss_.isValid())
        fail(QString::fromUtf8(sqlite3_errmsg(db_.get())));
}

DictionaryWriter::~DictionaryWriter() {
    // The statements are released before the ROLLBACK runs on the connection.
    releaseStatements();
    if (db_ && !finished_)
        execute(db_.get(), "ROLLBACK");
}

void DictionaryWriter::releaseStatements() {
    for (Statement* stmt : {&entry_, &stroke_, &radical_, &radicalChar_, &weight_, &mark_, &gloss_})
        *stmt = Statement();
}

void DictionaryWriter::fail(const QString& what) {
    // Only the first error is kept; an empty message is stored as "unknown error" so that ok()
    // turns false.
    if (error_.isEmpty())
        error_ = what.isEmpty() ? QStringLiteral("unknown error") : what;
}

void DictionaryWriter::insert(Statement& stmt, std::initializer_list<QString> values) {
    if (!ok())
        return;
    // Resetting first lets the same prepared statement be run again for every row.
    stmt.reset();
    // SQLite numbers parameters from 1, so the values bind in list order.
    int index = 1;
    for (const QString& value : values)
        stmt.bind(index++, value);
    if (stmt.step() != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(db_.get())));
}

void DictionaryWriter::addEntry(const DictEntry& entry) {
    insert(entry_, {entry.viet, entry.han, entry.nghia});
}

void DictionaryWriter::addWeight(const QString& reading, const QString& character, int weight) {
    // The weight is stored through its text form: 3 binds as "3".
    insert(weight_, {reading, character, QString::number(weight)});
}

void DictionaryWriter::addMark(const QString& reading, const QString& character,
                               const QString& kind) {
    insert(mark_, {reading, character, kind});
}

void DictionaryWriter::addGloss(const QString& reading, const QString& character,
                                const QString& gloss) {
    insert(gloss_, {reading, character, gloss});
}

void DictionaryWriter::addStrokeRow(const QString& totalStrokes, const StrokeEntry& row) {
    insert(stroke_, {totalStrokes, row.han, row.uni, row.bo});
}

void DictionaryWriter::addRadical(const QString& strokes, const LabelledEntry& radical) {
    insert(radical_, {strokes, radical.text, radical.uni});
}

void DictionaryWriter::addRadicalCharacter(const QString& radical, const QString& extraStrokes,
                                           const LabelledEntry& character) {
    insert(radicalChar_, {radical, extraStrokes, character.text, character.uni});
}

bool DictionaryWriter::finish() {
    if (!ok())
        return false;
    // The insert statements are released before the stamp and the other schema statements run.
    releaseStatements();
    // Stamped once the tables are filled, so that filling them counts no
    // change; the indexes come last, on the file's last pages.
    if (!execute(db_.get(), sql::createContentStamp)) {
        fail(QString::fromUtf8(sqlite3_errmsg(db_.get())));
        return false;
    }
    Statement stamp(db_.get(), sql::insertContentStamp);
    if (!stamp.isValid() || !stamp.bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces)) ||
        stamp.step() != SQLITE_DONE) {
        fail(QString::fromUtf8(sqlite3_errmsg(db_.get())));
        return false;
    }
    stamp = Statement();
    if (!execute(db_.get(), sql::createContentTriggers) ||
        !execute(db_.get(), sql::createUserLayer) || !execute(db_.get(), sql::createIndexes) ||
        !execute(db_.get(), "COMMIT")) {
        fail(QString::fromUtf8(sqlite3_errmsg(db_.get())));
        return false;
    }
    // Setting finished_ stops the destructor from rolling back. Resetting db_ closes the file.
    finished_ = true;
    db_.reset();
    return true;
}

} // namespace store
