// RAII wrappers around the SQLCipher C API: a connection and a prepared statement.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <sqlite3.h>
#include <utility>

namespace store {

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};

using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// A prepared statement that can be reused: run() resets it and clears its bindings.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql);

    bool isValid() const { return stmt_ != nullptr; }
    int prepareError() const { return prepareError_; }

    void reset();
    bool bind(int index, const QString& value);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();

    // Column index by name, -1 when the result has no such column. Names are
    // remembered by address, so pass string literals.
    int column(const char* name) const;
    bool isNull(int column) const;
    QString text(int column) const;

    sqlite3_stmt* get() const { return stmt_.get(); }

private:
    int findColumn(const char* name) const;

    std::unique_ptr<sqlite3_stmt, StatementFinalizer> stmt_;
    int prepareError_ = SQLITE_OK;
    // Rows are read field by field for every row: remember where each name is.
    mutable std::array<std::pair<const char*, int>, 4> columns_{};
};

// Runs a statement without values; true on success.
bool execute(sqlite3* db, const char* sql);

} // namespace store
