#include "support/FirefoxProfile.h"

#include "support/ListFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <lz4.h>
#include <sqlite3.h>
#include <unistd.h>

namespace support {
namespace {

// The columns of Firefox's own tables, of which the readers use a few.
constexpr const char* Schema = R"(
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
  rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,
  typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER,
  guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL,
  description TEXT, preview_image_url TEXT, site_name TEXT, origin_id INTEGER);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
  parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT,
  dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0,
  syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE UNIQUE INDEX moz_places_url_uniqueindex ON moz_places (url);
INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES
  (1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'),
  (3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'),
  (5, 2, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, 1, 4, 'mobile', 'mobile______');
PRAGMA user_version = 77;
)";

} // namespace

QByteArray MozLz4(const QByteArray& json) {
    QByteArray block(LZ4_compressBound(static_cast<int>(json.size())), Qt::Uninitialized);
    const int compressed =
        LZ4_compress_default(json.constData(), block.data(), static_cast<int>(json.size()),
                             static_cast<int>(block.size()));
    EXPECT_GT(compressed, 0);
    QByteArray file("mozLz40", 8);
    const auto size = static_cast<quint32>(json.size());
    for (int shift = 0; shift < 32; shift += 8)
        file.append(static_cast<char>((size >> shift) & 0xFF));
    return file + block.first(compressed);
}

FirefoxRoot::FirefoxRoot(QString root) : root_(std::move(root)) {
    EXPECT_TRUE(QDir().mkpath(root_));
    ini_ = "[Install4F96D1932A9F858E]\nDefault=x.default\nLocked=1\n\n";
}

QString FirefoxRoot::AddProfile(const QString& name) {
    const QString folder = root_ + u'/' + name;
    EXPECT_TRUE(QDir().mkpath(folder));
    ini_ += "[Profile" + QByteArray::number(count_++) + "]\nName=" + name.toUtf8() +
            "\nIsRelative=1\nPath=" + name.toUtf8() + "\n\n";
    WriteBytes(root_ + QStringLiteral("/profiles.ini"),
               ini_ + "[General]\nStartWithLastProfile=1\nVersion=2\n");
    return folder;
}

void WriteSession(const QString& profileFolder, const QByteArray& json) {
    const QString folder = profileFolder + QStringLiteral("/sessionstore-backups");
    EXPECT_TRUE(QDir().mkpath(folder));
    WriteBytes(folder + QStringLiteral("/recovery.jsonlz4"), MozLz4(json));
}

void WriteLock(const QString& profileFolder, qint64 pid) {
    const QByteArray target = "127.0.1.1:+" + QByteArray::number(pid);
    const QByteArray link = QFile::encodeName(profileFolder + QStringLiteral("/lock"));
    EXPECT_EQ(::symlink(target.constData(), link.constData()), 0);
}

qint64 DeadPid() {
    QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
    EXPECT_TRUE(pidMax.open(QIODevice::ReadOnly));
    return pidMax.readAll().trimmed().toLongLong();
}

PlacesDatabase::PlacesDatabase(const QString& profileFolder) {
    const QByteArray path = QFile::encodeName(profileFolder + QStringLiteral("/places.sqlite"));
    EXPECT_EQ(sqlite3_open(path.constData(), &database_), SQLITE_OK);
    Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
                           "PRAGMA wal_autocheckpoint = 0;"));
    Execute(QString::fromUtf8(Schema));
}

PlacesDatabase::~PlacesDatabase() {
    sqlite3_close(database_);
}

void PlacesDatabase::Execute(const QString& sql) const {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(database_, sql.toUtf8().constData(), nullptr, nullptr, &error),
              SQLITE_OK)
        << (error != nullptr ? error : "");
    sqlite3_free(error);
}

qint64 PlacesDatabase::AddItem(int type, qint64 parent, const QString& title, const QString& url) {
    sqlite3_stmt* statement = nullptr;
    if (!url.isEmpty()) {
        sqlite3_prepare_v2(database_, "INSERT OR IGNORE INTO moz_places (url) VALUES (?)", -1,
                           &statement, nullptr);
        sqlite3_bind_text(statement, 1, url.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
    }
    sqlite3_prepare_v2(database_,
                       "INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid) "
                       "VALUES (?1, (SELECT id FROM moz_places WHERE url = ?2), ?3, "
                       "(SELECT count(*) FROM moz_bookmarks WHERE parent = ?3), ?4, "
                       "hex(randomblob(6)))",
                       -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, type);
    sqlite3_bind_text(statement, 2, url.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 3, parent);
    if (title.isNull())
        sqlite3_bind_null(statement, 4);
    else
        sqlite3_bind_text(statement, 4, title.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    return sqlite3_last_insert_rowid(database_);
}

qint64 PlacesDatabase::AddFolder(qint64 parent, const QString& title) {
    return AddItem(2, parent, title, {});
}

void PlacesDatabase::AddBookmark(qint64 parent, const QString& title, const QString& url) {
    AddItem(1, parent, title, url);
}

void PlacesDatabase::AddSeparator(qint64 parent) {
    AddItem(3, parent, {}, {});
}

void PlacesDatabase::Tag(const QString& url, const QString& tag) {
    AddItem(1, AddFolder(Tags, tag), {}, url);
}

} // namespace support
