/*
 * Takes a stamp of a database file and of its rollback journal, refuses a hot journal, reads the
 * database through InPlaceDatabase, then takes the stamps again. The reading counts only when both
 * stamps are equal, so the order must stay: stamps, open, read, close, stamps.
 */
#include "browsers/SettledDatabase.h"

#include "browsers/InPlaceDatabase.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <array>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace browsers {
namespace {

constexpr std::array<unsigned char, 8> HotJournalMagic = {0xd9, 0xd5, 0x05, 0xf9,
                                                          0x20, 0xa1, 0x63, 0xd7};

// A path that can't be stat'ed gives an all-default stamp with exists false, so a file that stays
// missing compares equal to itself.
DatabaseFiles::Stamp StampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // Times are kept in nanoseconds: 5 s and 7 ns give 5'000'000'007.
    return {true,
            status.st_dev,
            status.st_ino,
            status.st_size,
            status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec,
            status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec};
}

// Only the journal's first bytes are read; a journal may be as big as the database. One that is
// there but can't be read may be hot too.
bool IsHot(const QString& journalPath) {
    QFile journal(journalPath);
    if (!platform::OpenRegularFile(journal, std::numeric_limits<qint64>::max()))
        return true;
    // A journal shorter than the magic reads fewer bytes and is not hot.
    const QByteArray start = journal.read(qint64(HotJournalMagic.size()));
    return start.size() == qsizetype(HotJournalMagic.size()) &&
           std::memcmp(start.constData(), HotJournalMagic.data(), HotJournalMagic.size()) == 0;
}

} // namespace

std::optional<DatabaseFiles> SettledDatabaseFiles(const QString& databasePath) {
    const QString journalPath = databasePath + QLatin1String("-journal");
    DatabaseFiles files{StampOf(databasePath), StampOf(journalPath)};
    // An empty journal is never hot and is not opened at all.
    if (files.journal.exists && files.journal.size > 0 && IsHot(journalPath))
        return std::nullopt;
    return files;
}

bool ReadSettledDatabase(const QString& databasePath, const std::function<bool(sqlite3*)>& read) {
    const std::optional<DatabaseFiles> before = SettledDatabaseFiles(databasePath);
    if (!before)
        return false;
    // No database file: true, without opening anything or calling `read`.
    if (!before->database.exists)
        return true;
    bool whole = false;
    {
        // Scoped, so that the database is closed and its file system unregistered before the
        // second stamps are taken.
        const InPlaceDatabase database(databasePath);
        whole = database.Handle() != nullptr && read(database.Handle());
    }
    // A hot journal afterwards gives nothing, which differs from `before`; so does any change of
    // device, inode, size or times of either file.
    return whole && SettledDatabaseFiles(databasePath) == before;
}

} // namespace browsers
