#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>

struct sqlite3;

namespace browsers {

// How a database file and its rollback journal stand on the disk.
struct DatabaseFiles {
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        long long changedNs = 0;

        bool operator==(const Stamp&) const = default;
    };
    Stamp database;
    Stamp journal;

    bool operator==(const DatabaseFiles&) const = default;
};

// The database's files while no writer is changing the database file, or nothing while one is.
// A writer of a database in rollback mode writes its transaction's pages into the database
// file only once the journal beside it holds the old ones and begins with the journal's magic
// bytes (a "hot" journal); a reading then could take half of a transaction, and SQLite itself
// would roll the transaction back first, which a reading that writes nothing can't. A reading
// is whole when the files stand the same before and after it: a writer that began and ended
// meanwhile changed the database's and the journal's times. In write-ahead logging mode the
// journal is never hot; what the writer has not committed stays out of the log's reading.
// A writer that holds only a lock, as a running browser does all the time, or that keeps its
// changes in its own memory, has left the database file as its last commit left it.
std::optional<DatabaseFiles> SettledDatabaseFiles(const QString& databasePath);

// Reads a browser's database where it lies (see InPlaceDatabase) with `read`, unless a writer is
// changing it. False when it was skipped: a writer was changing it before or during the
// reading, it could not be opened as a database, or `read` failed, having found a table of
// another schema or a damaged page. A database that is not there is read as an empty one,
// without calling `read`.
bool ReadSettledDatabase(const QString& databasePath, const std::function<bool(sqlite3*)>& read);

} // namespace browsers
