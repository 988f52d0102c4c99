#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace browsers {

// One statement on a database that is only read, run again and again with other parameters.
// A statement that could not be prepared (a table or column of another schema) gives no rows;
// a step that fails (a damaged page) is remembered, since what was read may then lack rows.
class SqliteQuery {
public:
    SqliteQuery(sqlite3* database, const char* sql);
    ~SqliteQuery();
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;

    bool Prepared() const { return statement_ != nullptr; }
    // Runs the statement anew with this text, or this number, as its one parameter.
    void Restart(const QString& parameter);
    void Restart(qint64 parameter);
    // The next row; false at the end, and after a failure.
    bool Next();
    bool Failed() const { return failed_; }

    qint64 Integer(int column) const;
    QString Text(int column) const;
    QByteArray Blob(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

} // namespace browsers
