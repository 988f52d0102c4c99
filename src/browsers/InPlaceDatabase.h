#pragma once

#include <QString>

#include <memory>

struct sqlite3;

namespace browsers {

struct InPlaceFiles;

// Another program's SQLite database, opened to be read where it lies, even while that program
// holds it locked and keeps its recent changes in the write-ahead log beside it. Nothing is ever
// written, created, deleted or locked, there or anywhere else: the database file is only read,
// its log is read whole into memory as the database is opened, and SQLite keeps the log's index
// in its own memory instead of a -shm file. Only the database's pages that a query needs are
// read, however big the browser's history has grown.
class InPlaceDatabase {
public:
    explicit InPlaceDatabase(const QString& path);
    ~InPlaceDatabase();
    InPlaceDatabase(const InPlaceDatabase&) = delete;
    InPlaceDatabase& operator=(const InPlaceDatabase&) = delete;

    // The open database, or null when the file could not be opened as one or its log could not
    // be read. Every statement prepared on it must be finalized before this object ends.
    sqlite3* Handle() const { return database; }

private:
    std::unique_ptr<InPlaceFiles> files;
    sqlite3* database = nullptr;
};

} // namespace browsers
