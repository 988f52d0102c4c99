/*
 * Keeps the site icon cache in memory and in its file: each address points to an index into a list
 * of icons, and equal icons are stored once, found by a SHA-256 key of their bitmaps. Read maps
 * the file and makes each bitmap a view into the mapping, not a copy. Write leaves out old entries
 * and any icon that no kept entry uses, then writes the tables and the bitmaps' bytes in the order
 * their offsets were counted.
 */
#include "icons/SiteIconCache.h"

#include "platform/RegularFile.h"
#include "store/WholeFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace icons {
namespace {

using namespace Qt::StringLiterals;

// A file whose first two numbers are not these is read as an empty cache, so a change to the
// layout below needs a new Version.
constexpr quint32 Magic = 0x54574943; // "TWIC"
constexpr quint32 Version = 1;
// Read and Write both set it, since QDataStream's encoding of strings and byte arrays depends on
// it.
constexpr auto StreamVersion = QDataStream::Qt_6_4;
// A cache of the icons of every address of a full list stays far below this.
constexpr qint64 MostFileSize = 1024LL * 1024 * 1024;

// The file begins with its tables: the icons, each with the places of its bitmaps' bytes after
// the tables, then the addresses. The bitmaps' bytes follow, icon after icon.
struct BitmapPlace {
    qint32 width = 0;
    qint32 height = 0;
    // Counted from the first byte after the tables, not from the file's start.
    quint64 offset = 0;
    quint32 length = 0;
};

struct IconRecord {
    QByteArray contentKey;
    std::vector<BitmapPlace> bitmaps;
};

// Each bitmap's sides and byte count go in before its bytes, so lists whose bytes run together
// alike but split into bitmaps differently get different keys: a 16x16 bitmap of 300 bytes feeds
// 16x16:300: and then its bytes.
QByteArray ContentKey(const IconBitmaps& bitmaps) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const browsers::IconBitmap& bitmap : bitmaps) {
        const QByteArray size = QByteArray::number(bitmap.width) + 'x' +
                                QByteArray::number(bitmap.height) + ':' +
                                QByteArray::number(bitmap.png.size()) + ':';
        hash.addData(size);
        hash.addData(bitmap.png);
    }
    return hash.result();
}

// Both loops stop at the first failed read, so a count larger than the data ends at the read past
// its end, and any failure gives nothing rather than part of the list.
std::optional<std::vector<IconRecord>> ReadIconRecords(QDataStream& in) {
    quint32 count = 0;
    in >> count;
    std::vector<IconRecord> records;
    for (quint32 icon = 0; icon < count && in.status() == QDataStream::Ok; ++icon) {
        IconRecord record;
        quint32 bitmaps = 0;
        in >> record.contentKey >> bitmaps;
        for (quint32 bitmap = 0; bitmap < bitmaps && in.status() == QDataStream::Ok; ++bitmap) {
            BitmapPlace place;
            in >> place.width >> place.height >> place.offset >> place.length;
            record.bitmaps.push_back(place);
        }
        records.push_back(std::move(record));
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return records;
}

} // namespace

QString SiteIconCache::UserFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           u"/tarnwick/site-icons"_s;
}

SiteIconCache SiteIconCache::Read(const QString& path) {
    const auto file = std::make_shared<QFile>(path);
    if (!platform::OpenRegularFile(*file, MostFileSize) || file->size() == 0)
        return {};
    const qint64 size = file->size();
    // QFile drops its mappings when it is closed or destroyed, which is why the file is held by a
    // shared pointer.
    const uchar* mapped = file->map(0, size);
    if (mapped == nullptr)
        return {};
    QDataStream in(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size));
    in.setVersion(StreamVersion);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (magic != Magic || version != Version)
        return {};
    const std::optional<std::vector<IconRecord>> records = ReadIconRecords(in);
    if (!records)
        return {};
    SiteIconCache cache;
    quint32 entries = 0;
    in >> entries;
    for (quint32 entry = 0; entry < entries && in.status() == QDataStream::Ok; ++entry) {
        QString address;
        qint32 icon = 0;
        qint64 foundAt = 0;
        in >> address >> icon >> foundAt;
        // An icon number outside the tables makes the whole file count as damaged, so Find can
        // index icons_ without a check.
        if (icon < 0 || std::size_t(icon) >= records->size())
            return {};
        cache.entries_.insert(address, {icon, foundAt});
    }
    if (in.status() != QDataStream::Ok)
        return {};
    // The stream stands where Write's tables ended, after the entries, which is where the first
    // bitmap byte lies.
    const qint64 bytesStart = in.device()->pos();
    // The bitmaps' bytes are read from the mapping while any of its icons lives.
    const auto keepMapping = [file](const IconBitmaps* bitmaps) { delete bitmaps; };
    for (const IconRecord& record : *records) {
        auto bitmaps = std::make_unique<IconBitmaps>();
        for (const BitmapPlace& place : record.bitmaps) {
            // Checked with no sum that could overflow: the offset against the room after the
            // tables, then the length against what is left past it. With 1000 bytes of room, an
            // offset of 900 and a length of 200 fail.
            if (place.offset > quint64(size - bytesStart) ||
                place.length > quint64(size - bytesStart) - place.offset)
                return {};
            const char* bytes =
                reinterpret_cast<const char*>(mapped) + bytesStart + qint64(place.offset);
            bitmaps->push_back(
                {place.width, place.height, QByteArray::fromRawData(bytes, place.length)});
        }
        cache.iconsByContent_.insert(record.contentKey, int(cache.icons_.size()));
        cache.icons_.push_back({{bitmaps.release(), keepMapping}, record.contentKey});
    }
    return cache;
}

bool SiteIconCache::Write(const QString& path, qint64 now, QString* error) const {
    // Only the icons of the entries kept are written, numbered anew.
    QHash<int, qint32> written;
    // written maps an icon's old index to its new one, and order holds the old indexes as first
    // met: entries of icons 5, 2 and 5 give order 5, 2 and new numbers 0, 1, 0.
    std::vector<int> order;
    std::vector<std::pair<QString, Entry>> kept;
    for (auto entry = entries_.cbegin(); entry != entries_.cend(); ++entry) {
        // An entry exactly ForgetSeconds old is still kept; only older ones go.
        if (now - entry->foundAt > ForgetSeconds)
            continue;
        if (!written.contains(entry->icon)) {
            written.insert(entry->icon, qint32(order.size()));
            order.push_back(entry->icon);
        }
        kept.emplace_back(entry.key(), Entry{written.value(entry->icon), entry->foundAt});
    }
    QByteArray tables;
    QDataStream out(&tables, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << Magic << Version << quint32(order.size());
    // Matches Read's bytesStart. The bytes are appended below in the same icon and bitmap order,
    // so each offset lands on its bitmap.
    quint64 offset = 0;
    for (const int icon : order) {
        const Icon& keptIcon = icons_[std::size_t(icon)];
        out << keptIcon.contentKey << quint32(keptIcon.bitmaps->size());
        for (const browsers::IconBitmap& bitmap : *keptIcon.bitmaps) {
            out << qint32(bitmap.width) << qint32(bitmap.height) << offset
                << quint32(bitmap.png.size());
            offset += quint64(bitmap.png.size());
        }
    }
    out << quint32(kept.size());
    for (const auto& [address, entry] : kept)
        out << address << qint32(entry.icon) << entry.foundAt;

    QByteArray bytes;
    bytes.reserve(tables.size() + qsizetype(offset));
    bytes += tables;
    for (const int icon : order) {
        for (const browsers::IconBitmap& bitmap : *icons_[std::size_t(icon)].bitmaps)
            bytes += bitmap.png;
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        if (error != nullptr)
            *error = QStringLiteral("its folder can't be made");
        return false;
    }
    return store::WriteWholeFile(path, bytes, error);
}

std::shared_ptr<const IconBitmaps> SiteIconCache::Find(const QString& address) const {
    const auto entry = entries_.constFind(address);
    return entry == entries_.cend() ? nullptr : icons_[std::size_t(entry->icon)].bitmaps;
}

bool SiteIconCache::Due(const QString& address, qint64 now) const {
    const auto entry = entries_.constFind(address);
    // An entry exactly RefreshSeconds old is due: one found at 0 is due at 2592000.
    return entry == entries_.cend() || now - entry->foundAt >= RefreshSeconds;
}

void SiteIconCache::Put(const QString& address, IconBitmaps bitmaps, qint64 now) {
    // Replaces the address's entry. Its former icon stays in icons_ in memory, and Write leaves it
    // out once no entry uses it.
    entries_.insert(address, {IconIndex(std::move(bitmaps)), now});
}

bool SiteIconCache::Renew(const QString& address, qint64 now) {
    const auto entry = entries_.find(address);
    if (entry == entries_.end())
        return false;
    entry->foundAt = now;
    return true;
}

int SiteIconCache::IconIndex(IconBitmaps bitmaps) {
    // Equal bitmaps give the same index, so all addresses of one site share one icon.
    const QByteArray key = ContentKey(bitmaps);
    const auto known = iconsByContent_.constFind(key);
    if (known != iconsByContent_.cend())
        return *known;
    const int index = int(icons_.size());
    icons_.push_back({std::make_shared<const IconBitmaps>(std::move(bitmaps)), key});
    iconsByContent_.insert(key, index);
    return index;
}

} // namespace icons
