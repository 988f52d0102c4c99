#pragma once

#include "browsers/SiteIconBitmaps.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class QFile;

namespace icons {

// One site icon in the sizes kept of it, narrowest first.
using IconBitmaps = std::vector<browsers::IconBitmap>;

// The site icons found for the list's addresses, as the program keeps them between its runs in
// a file of its own, so that its start opens no browser's database: each address with its icon
// and when it was found, each icon once however many addresses share it. A file read is mapped,
// not copied: an icon's bytes come into memory only when the icon is drawn.
class SiteIconCache {
public:
    // An icon found this long ago is looked up again; one whose address is no longer looked up
    // (it left the list) is forgotten after three times as long.
    static constexpr qint64 RefreshSeconds = 30 * 24 * 60 * 60;
    static constexpr qint64 ForgetSeconds = 3 * RefreshSeconds;

    // The file in the user's cache folder: $XDG_CACHE_HOME/tarnwick/site-icons.
    static QString UserFile();

    // The cache of this file; an empty one where the file is missing, damaged or of another
    // version.
    static SiteIconCache Read(const QString& path);
    // Replaces the file as a whole, or leaves it as it was and gives false, with the reason in
    // `error` when it is given; makes its folder first. Entries found longer ago than
    // ForgetSeconds before `now` are left out.
    bool Write(const QString& path, qint64 now, QString* error = nullptr) const;

    // The icon of an address, or null.
    std::shared_ptr<const IconBitmaps> Find(const QString& address) const;
    // Whether an address is worth a look-up at `now`: it has no icon, or an old one.
    bool Due(const QString& address, qint64 now) const;
    // The address has this icon, found at `now`.
    void Put(const QString& address, IconBitmaps bitmaps, qint64 now);
    // The browsers have no newer icon for an address: one that has an icon keeps it, as if found
    // now. False for an address without one.
    bool Renew(const QString& address, qint64 now);
    int Count() const { return int(entries_.size()); }

private:
    struct Entry {
        int icon = 0;
        qint64 foundAt = 0;
    };
    // An icon, and the mapped file that its bytes may lie in, which lives as long as it does.
    struct Icon {
        std::shared_ptr<const IconBitmaps> bitmaps;
        QByteArray contentKey;
    };

    int IconIndex(IconBitmaps bitmaps);

    QHash<QString, Entry> entries_;
    std::vector<Icon> icons_;
    QHash<QByteArray, int> iconsByContent_;
};

} // namespace icons
