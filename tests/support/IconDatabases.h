#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <utility>

struct sqlite3;

namespace support {

// An icon of `size` pixels for the tests: a colour of its own with a pattern that a scaling
// blurs, so that a drawn icon tells which bitmap it came from and how it was scaled.
QImage TestIcon(int size, QRgb color);
QByteArray PngOf(const QImage& image);
// An image of `size` pixels a side whose pixels don't compress: its PNG takes some 4 bytes a
// pixel, far more than an icon of its sides.
QImage NoiseImage(int size);

// How a browser's database keeps what a transaction changes until it commits: a write-ahead log
// as Firefox's, or a rollback journal that the commit truncates, as Chromium's.
enum class Journal { WriteAheadLog, Truncate };

// A browser's icon database with the tables and columns of the browser's own schema, held open
// as the running browser holds it: in the exclusive locking mode, so that the lock stays taken.
class IconDatabase {
public:
    // `imagesUpdate` sets every image of the schema to its one parameter.
    IconDatabase(const QString& path, const char* schema, const char* imagesUpdate,
                 Journal journal);
    ~IconDatabase();
    IconDatabase(const IconDatabase&) = delete;
    IconDatabase& operator=(const IconDatabase&) = delete;

    const QString& Path() const { return path_; }
    void Execute(const QString& sql) const;
    // Begins a transaction that changes every stored image to `image`, and holds it open. With
    // `spill`, the writer's cache is too small for the change, so that it writes the changed
    // pages into the database file before the commit, as a big transaction does.
    void BeginChangingImages(const QByteArray& image, bool spill) const;
    void Commit() const;

protected:
    // Runs an insertion with these parameters, each text, number or bytes; the new row's id.
    qint64 Insert(const char* sql, const QList<QVariant>& values) const;

private:
    const char* const imagesUpdate_;
    QString path_;
    sqlite3* database_ = nullptr;
};

// A Firefox-family favicons.sqlite.
class FirefoxFavicons final : public IconDatabase {
public:
    explicit FirefoxFavicons(const QString& profileFolder,
                             Journal journal = Journal::WriteAheadLog);
    // One width of an icon; a root icon is a site's /favicon.ico.
    qint64 AddIcon(const QString& iconUrl, int width, const QByteArray& data, bool root = false);
    void AddPage(const QString& pageUrl, const QList<qint64>& icons);
};

// A Chromium-family profile's Favicons.
class ChromiumFavicons final : public IconDatabase {
public:
    explicit ChromiumFavicons(const QString& profileFolder, Journal journal = Journal::Truncate);
    // An icon in these widths, each with its image.
    qint64 AddIcon(const QString& iconUrl, const QList<std::pair<int, QByteArray>>& bitmaps);
    void MapPage(const QString& pageUrl, qint64 icon);
};

} // namespace support
