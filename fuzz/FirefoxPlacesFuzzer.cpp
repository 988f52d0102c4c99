// A Firefox places database and its write-ahead log, read for its bookmarks where they lie, as the
// Favorites fill reads a profile's places.sqlite. The first two bytes give the database's length
// (little-endian); the rest after the database is the log, and an input without a rest has none.
#include "FuzzChecks.h"
#include "browsers/FirefoxPlaces.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

// The files of every input are written to one folder of the target's own, made at the start.
const QString& Folder() {
    static const QString folder = [] {
        QByteArray name = QFile::encodeName(QDir::tempPath()) + "/fuzz_firefox_places.XXXXXX";
        fuzzing::Require(::mkdtemp(name.data()) != nullptr, "a folder for the files is made");
        return QFile::decodeName(name);
    }();
    return folder;
}

void Write(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile file(path);
    fuzzing::Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a file is written");
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t stated = data[0] | static_cast<std::size_t>(data[1]) << 8;
    const std::size_t databaseSize = std::min(stated, size - 2);
    const QString database = Folder() + QStringLiteral("/places.sqlite");
    const QString log = database + QStringLiteral("-wal");
    Write(database, data + 2, databaseSize);
    if (databaseSize < size - 2)
        Write(log, data + 2 + databaseSize, size - 2 - databaseSize);
    else
        QFile::remove(log);
    for (const platform::BrowserBookmark& bookmark : browsers::PlacesBookmarks(database)) {
        fuzzing::Require(!bookmark.url.isEmpty() && !bookmark.url.startsWith(u"place:"),
                         "a listed bookmark has an address that is no query");
    }
    return 0;
}
