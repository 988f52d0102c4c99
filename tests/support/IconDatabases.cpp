#include "support/IconDatabases.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace support {
namespace {

// Firefox's favicons.sqlite since its icons got a database of their own.
constexpr const char* FirefoxSchema = R"(
CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, icon_url TEXT NOT NULL,
  fixed_icon_url_hash INTEGER NOT NULL, width INTEGER NOT NULL DEFAULT 0,
  root INTEGER NOT NULL DEFAULT 0, color INTEGER, expire_ms INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0, data BLOB);
CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT NOT NULL,
  page_url_hash INTEGER NOT NULL);
CREATE TABLE moz_icons_to_pages (page_id INTEGER NOT NULL, icon_id INTEGER NOT NULL,
  expire_ms INTEGER NOT NULL DEFAULT 0, flags INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (page_id, icon_id),
  FOREIGN KEY (page_id) REFERENCES moz_pages_w_icons ON DELETE CASCADE,
  FOREIGN KEY (icon_id) REFERENCES moz_icons ON DELETE CASCADE) WITHOUT ROWID;
CREATE INDEX moz_icons_iconurlhashindex ON moz_icons (fixed_icon_url_hash);
CREATE INDEX moz_pages_w_icons_urlhashindex ON moz_pages_w_icons (page_url_hash);
)";

constexpr const char* ChromiumSchema = R"(
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE icon_mapping(id INTEGER PRIMARY KEY, page_url LONGVARCHAR NOT NULL, icon_id INTEGER);
CREATE INDEX icon_mapping_page_url_idx ON icon_mapping(page_url);
CREATE INDEX icon_mapping_icon_id_idx ON icon_mapping(icon_id);
CREATE TABLE favicons(id INTEGER PRIMARY KEY, url LONGVARCHAR NOT NULL, icon_type INTEGER DEFAULT 1);
CREATE INDEX favicons_url ON favicons(url);
CREATE TABLE favicon_bitmaps(id INTEGER PRIMARY KEY, icon_id INTEGER NOT NULL,
  last_updated INTEGER DEFAULT 0, image_data BLOB, width INTEGER DEFAULT 0,
  height INTEGER DEFAULT 0, last_requested INTEGER DEFAULT 0);
CREATE INDEX favicon_bitmaps_icon_id ON favicon_bitmaps(icon_id);
INSERT INTO meta VALUES ('version', '8'), ('last_compatible_version', '8');
)";

// Firefox's hashes of addresses are its own; the reader looks pages up without them.
qint64 SomeHash(const QString& text) {
    return qint64(qHash(text) & 0xffffffffU);
}

} // namespace

QImage TestIcon(int size, QRgb color) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::white));
    // A checker of squares of two pixels, and a corner left clear.
    for (int y = 0; y < size; y += 4) {
        for (int x = (y / 4) % 2 * 2; x < size; x += 4)
            painter.drawRect(x, y, 2, 2);
    }
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawRect(0, 0, size / 4, size / 4);
    return image;
}

QByteArray PngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return png;
}

QImage NoiseImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    QRandomGenerator(size).fillRange(reinterpret_cast<quint32*>(image.bits()),
                                     image.sizeInBytes() / 4);
    return image;
}

IconDatabase::IconDatabase(const QString& path, const char* schema, const char* imagesUpdate,
                           Journal journal)
    : imagesUpdate_(imagesUpdate), path_(path) {
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &database_), SQLITE_OK);
    Execute(journal == Journal::WriteAheadLog
                ? QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
                                 "PRAGMA wal_autocheckpoint = 0;")
                : QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; "
                                 "PRAGMA journal_mode = TRUNCATE;"));
    Execute(QString::fromUtf8(schema));
}

IconDatabase::~IconDatabase() {
    sqlite3_close(database_);
}

void IconDatabase::Execute(const QString& sql) const {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(database_, sql.toUtf8().constData(), nullptr, nullptr, &error),
              SQLITE_OK)
        << (error != nullptr ? error : "");
    sqlite3_free(error);
}

qint64 IconDatabase::Insert(const char* sql, const QList<QVariant>& values) const {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr), SQLITE_OK);
    for (int index = 0; index < values.size(); ++index) {
        const QVariant& value = values[index];
        if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob(statement, index + 1, bytes.constData(), int(bytes.size()),
                              SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::QString) {
            sqlite3_bind_text(statement, index + 1, value.toString().toUtf8().constData(), -1,
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement, index + 1, value.toLongLong());
        }
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    return sqlite3_last_insert_rowid(database_);
}

void IconDatabase::BeginChangingImages(const QByteArray& image, bool spill) const {
    // SQLite's smallest cache is ten pages; a change of more pages than that spills.
    Execute(spill ? QStringLiteral("PRAGMA cache_size = 10; BEGIN") : QStringLiteral("BEGIN"));
    Insert(imagesUpdate_, {image});
    if (spill)
        Execute(QStringLiteral("CREATE TABLE spilled AS WITH RECURSIVE n(i) AS "
                               "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                               "SELECT i, randomblob(4000) AS filler FROM n"));
}

void IconDatabase::Commit() const {
    Execute(QStringLiteral("COMMIT"));
}

FirefoxFavicons::FirefoxFavicons(const QString& profileFolder, Journal journal)
    : IconDatabase(profileFolder + QStringLiteral("/favicons.sqlite"), FirefoxSchema,
                   "UPDATE moz_icons SET data = ?1", journal) {}

qint64 FirefoxFavicons::AddIcon(const QString& iconUrl, int width, const QByteArray& data,
                                bool root) {
    return Insert("INSERT INTO moz_icons (icon_url, fixed_icon_url_hash, width, root, data) "
                  "VALUES (?1, ?2, ?3, ?4, ?5)",
                  {iconUrl, SomeHash(iconUrl), width, root ? 1 : 0, data});
}

void FirefoxFavicons::AddPage(const QString& pageUrl, const QList<qint64>& icons) {
    const qint64 page = Insert("INSERT INTO moz_pages_w_icons (page_url, page_url_hash) "
                               "VALUES (?1, ?2)",
                               {pageUrl, SomeHash(pageUrl)});
    for (const qint64 icon : icons)
        Insert("INSERT INTO moz_icons_to_pages (page_id, icon_id) VALUES (?1, ?2)", {page, icon});
}

ChromiumFavicons::ChromiumFavicons(const QString& profileFolder, Journal journal)
    : IconDatabase(profileFolder + QStringLiteral("/Favicons"), ChromiumSchema,
                   "UPDATE favicon_bitmaps SET image_data = ?1", journal) {}

qint64 ChromiumFavicons::AddIcon(const QString& iconUrl,
                                 const QList<std::pair<int, QByteArray>>& bitmaps) {
    const qint64 icon = Insert("INSERT INTO favicons (url) VALUES (?1)", {iconUrl});
    for (const auto& [width, image] : bitmaps)
        Insert("INSERT INTO favicon_bitmaps (icon_id, image_data, width, height) "
               "VALUES (?1, ?2, ?3, ?3)",
               {icon, image, width});
    return icon;
}

void ChromiumFavicons::MapPage(const QString& pageUrl, qint64 icon) {
    Insert("INSERT INTO icon_mapping (page_url, icon_id) VALUES (?1, ?2)", {pageUrl, icon});
}

} // namespace support
