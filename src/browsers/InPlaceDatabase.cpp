#include "browsers/InPlaceDatabase.h"

#include "browsers/BrowserFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace browsers {

// The files that one opened database may see, behind a file system of SQLite's own (a VFS)
// that can only read them.
struct InPlaceFiles {
    sqlite3_vfs vfs{};
    QByteArray vfsName;
    QByteArray path;
    QByteArray logPath;
    // The log as it was when the database was opened, empty when there was none. SQLite opens
    // the log of a database in the log's mode even when there is none, to begin one.
    QByteArray log;
    bool logFound = false;
};

namespace {

// Far above the log of any real profile, which the browser moves into the database at a few
// megabytes; a bigger log is not read at all.
constexpr qint64 MostLogSize = 256 * 1024 * 1024;

struct File {
    sqlite3_file base;
    // The database is read where it lies, through its descriptor; the log from memory.
    int descriptor;
    const QByteArray* log;
};

const InPlaceFiles& FilesOf(sqlite3_vfs* vfs) {
    return *static_cast<const InPlaceFiles*>(vfs->pAppData);
}

File& FileOf(sqlite3_file* file) {
    return *reinterpret_cast<File*>(file);
}

// SQLite wants the part past a file's end filled with zeros, and to be told it was short.
int ShortRead(void* buffer, int wanted, qint64 got) {
    std::memset(static_cast<char*>(buffer) + got, 0, static_cast<std::size_t>(wanted - got));
    return SQLITE_IOERR_SHORT_READ;
}

int Read(sqlite3_file* base, void* buffer, int amount, sqlite3_int64 offset) {
    const File& file = FileOf(base);
    if (file.log != nullptr) {
        const qint64 available = std::clamp<qint64>(file.log->size() - offset, 0, amount);
        if (available > 0)
            std::memcpy(buffer, file.log->constData() + offset,
                        static_cast<std::size_t>(available));
        return available < amount ? ShortRead(buffer, amount, available) : SQLITE_OK;
    }
    qint64 got = 0;
    while (got < amount) {
        const ssize_t read = ::pread(file.descriptor, static_cast<char*>(buffer) + got,
                                     static_cast<std::size_t>(amount - got), offset + got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return SQLITE_IOERR_READ;
        if (read == 0)
            return ShortRead(buffer, amount, got);
        got += read;
    }
    return SQLITE_OK;
}

int Close(sqlite3_file* base) {
    const File& file = FileOf(base);
    if (file.descriptor >= 0)
        ::close(file.descriptor);
    return SQLITE_OK;
}

int RefuseWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_IOERR_WRITE;
}
int RefuseTruncate(sqlite3_file*, sqlite3_int64) {
    return SQLITE_IOERR_TRUNCATE;
}
int Sync(sqlite3_file*, int) {
    return SQLITE_OK;
}

int FileSize(sqlite3_file* base, sqlite3_int64* size) {
    const File& file = FileOf(base);
    if (file.log != nullptr) {
        *size = file.log->size();
        return SQLITE_OK;
    }
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = status.st_size;
    return SQLITE_OK;
}

// No lock is ever taken: the browser's own locks stay as they are, and nothing here writes.
int Lock(sqlite3_file*, int) {
    return SQLITE_OK;
}
int CheckReservedLock(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
int FileControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}
int SectorSize(sqlite3_file*) {
    return 4096;
}
int DeviceCharacteristics(sqlite3_file*) {
    return 0;
}

// Version 1 has no shared memory: SQLite then keeps the log's index in its own memory, which it
// does only in the exclusive locking mode.
const sqlite3_io_methods FileMethods = {
    1,
    Close,
    Read,
    RefuseWrite,
    RefuseTruncate,
    Sync,
    FileSize,
    Lock,
    Lock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int OpenDatabase(const char* path, File& file) {
    // Not blocking, so that a pipe put in the database's place is refused instead of waited on.
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return SQLITE_CANTOPEN;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return SQLITE_CANTOPEN;
    }
    file.descriptor = descriptor;
    return SQLITE_OK;
}

int Open(sqlite3_vfs* vfs, const char* path, sqlite3_file* base, int flags, int* openedFlags) {
    File& file = FileOf(base);
    file = {{nullptr}, -1, nullptr};
    const InPlaceFiles& files = FilesOf(vfs);
    int result = SQLITE_CANTOPEN;
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0 && path != nullptr && files.path == path) {
        result = OpenDatabase(path, file);
    } else if ((flags & SQLITE_OPEN_WAL) != 0 && path != nullptr && files.logPath == path) {
        file.log = &files.log;
        result = SQLITE_OK;
    }
    // Journals and temporary files are never opened: a reading needs none.
    if (result != SQLITE_OK)
        return result;
    file.base.pMethods = &FileMethods;
    if (openedFlags != nullptr)
        *openedFlags =
            (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    return SQLITE_OK;
}

int RefuseDelete(sqlite3_vfs*, const char*, int) {
    return SQLITE_IOERR_DELETE;
}

// Only the log is ever there to be found, if it was there at the opening; never a journal.
int Access(sqlite3_vfs* vfs, const char* path, int flags, int* found) {
    const InPlaceFiles& files = FilesOf(vfs);
    *found = flags == SQLITE_ACCESS_EXISTS && files.logFound && files.logPath == path ? 1 : 0;
    return SQLITE_OK;
}

// The path is already whole: the opening names it so.
int FullPathname(sqlite3_vfs*, const char* path, int size, char* whole) {
    const std::size_t length = std::strlen(path);
    if (length >= static_cast<std::size_t>(size))
        return SQLITE_CANTOPEN;
    std::memcpy(whole, path, length + 1);
    return SQLITE_OK;
}

} // namespace

InPlaceDatabase::InPlaceDatabase(const QString& path) : files(std::make_unique<InPlaceFiles>()) {
    files->path = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    files->logPath = files->path + "-wal";
    // The log is read whole before the database, so that the browser's beginning its log anew
    // can't reach the reading: a checkpoint meanwhile only writes into the database the pages
    // that the log read here holds too, or newer states of them. A frame half written at the
    // log's end fails its checksum, and SQLite stops at the last whole transaction.
    const QString logPath = QFile::decodeName(files->logPath);
    if (QFileInfo::exists(logPath)) {
        const std::optional<QByteArray> log = ReadBrowserFile(logPath, MostLogSize);
        // A log that is there but can't be read would leave an older, partial state.
        if (!log)
            return;
        files->log = *log;
        files->logFound = true;
    }
    sqlite3_vfs& vfs = files->vfs;
    // The clock, randomness and sleep of the usual file system; the files of this one.
    vfs = *sqlite3_vfs_find(nullptr);
    vfs.iVersion = 1;
    vfs.szOsFile = sizeof(File);
    // Each opened database registers its own file system, named after the place of its files.
    files->vfsName = "tarnwick-in-place-" + QByteArray::number(quintptr(files.get()), 16);
    vfs.zName = files->vfsName.constData();
    vfs.pAppData = files.get();
    vfs.pNext = nullptr;
    vfs.xOpen = Open;
    vfs.xDelete = RefuseDelete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
        return;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(files->path.constData(), &opened, SQLITE_OPEN_READONLY,
                                       files->vfsName.constData());
    // The exclusive mode must be set before the first reading, which would look for shared
    // memory otherwise; no checkpoint is tried at the close.
    if (result == SQLITE_OK &&
        sqlite3_exec(opened, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) ==
            SQLITE_OK &&
        sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK) {
        database = opened;
        return;
    }
    sqlite3_close(opened);
}

InPlaceDatabase::~InPlaceDatabase() {
    sqlite3_close(database);
    if (files->vfs.zName != nullptr)
        sqlite3_vfs_unregister(&files->vfs);
}

} // namespace browsers
