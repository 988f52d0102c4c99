/*
 * Holds one prepared statement. Restart resets it and binds parameter 1, Next steps and remembers
 * a failure, and the column readers read the current row. A caller restarts, calls Next until
 * false, then asks Failed.
 */
#include "browsers/SqliteQuery.h"

#include <sqlite3.h>

namespace browsers {

SqliteQuery::SqliteQuery(sqlite3* database, const char* sql) {
    // A null database or a failed prepare leaves the statement null, so Restart does nothing and
    // Next gives no rows.
    if (database == nullptr ||
        sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteQuery::~SqliteQuery() {
    sqlite3_finalize(statement_);
}

void SqliteQuery::Restart(const QString& parameter) {
    if (statement_ == nullptr)
        return;
    sqlite3_reset(statement_);
    const QByteArray text = parameter.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, since `text` ends with this call.
    sqlite3_bind_text(statement_, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void SqliteQuery::Restart(qint64 parameter) {
    if (statement_ == nullptr)
        return;
    sqlite3_reset(statement_);
    sqlite3_bind_int64(statement_, 1, parameter);
}

bool SqliteQuery::Next() {
    // Restart never clears failed_, so after one failed step every later run gives no rows.
    if (statement_ == nullptr || failed_)
        return false;
    const int step = sqlite3_step(statement_);
    if (step == SQLITE_ROW)
        return true;
    failed_ = step != SQLITE_DONE;
    return false;
}

qint64 SqliteQuery::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

QString SqliteQuery::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The length comes from the column, so text holding zero bytes is kept whole.
    return QString::fromUtf8(text, sqlite3_column_bytes(statement_, column));
}

QByteArray SqliteQuery::Blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArray(bytes, sqlite3_column_bytes(statement_, column));
}

} // namespace browsers
