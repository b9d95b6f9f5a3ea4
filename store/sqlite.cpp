#include "store/sqlite.h"

#include <cstring>

namespace store {

Statement::Statement(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    prepareError_ = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (prepareError_ == SQLITE_OK)
        stmt_.reset(raw);
    else
        sqlite3_finalize(raw);
}

void Statement::reset() {
    if (!stmt_)
        return;
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
}

bool Statement::bind(int index, const QString& value) {
    if (!stmt_)
        return false;
    const QByteArray utf8 = value.toUtf8();
    // An empty QString must bind as an empty text, never as NULL.
    const char* data = utf8.isNull() ? "" : utf8.constData();
    return sqlite3_bind_text(stmt_.get(), index, data, static_cast<int>(utf8.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

int Statement::step() {
    if (!stmt_)
        return SQLITE_MISUSE;
    return sqlite3_step(stmt_.get());
}

int Statement::column(const char* name) const {
    if (!stmt_)
        return -1;
    for (const auto& [known, index] : columns_) {
        if (known == name)
            return index;
    }
    const int index = findColumn(name);
    for (auto& slot : columns_) {
        if (!slot.first) {
            slot = {name, index};
            break;
        }
    }
    return index;
}

int Statement::findColumn(const char* name) const {
    const int count = sqlite3_column_count(stmt_.get());
    for (int i = 0; i < count; ++i) {
        if (sqlite3_stricmp(sqlite3_column_name(stmt_.get(), i), name) == 0)
            return i;
    }
    return -1;
}

bool Statement::isNull(int col) const {
    return sqlite3_column_type(stmt_.get(), col) == SQLITE_NULL;
}

QString Statement::text(int col) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), col));
    const int bytes = sqlite3_column_bytes(stmt_.get(), col);
    if (!data)
        return QString();
    return QString::fromUtf8(data, bytes);
}

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace store
