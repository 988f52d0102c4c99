#include "browsers/ChromiumIcons.h"

#include "browsers/AddressForms.h"
#include "browsers/SettledDatabase.h"
#include "browsers/SqliteQuery.h"

namespace browsers {
namespace {

// The page's address is indexed: each form is one look-up. A page may have several icons (the
// favicon, a touch icon), each in several widths.
QByteArray PageBitmapsQuery() {
    return "SELECT b.image_data FROM icon_mapping m "
           "JOIN favicon_bitmaps b ON b.icon_id = m.icon_id WHERE m.page_url = ?1 AND " +
           IconSizedImage("b.image_data");
}

bool ReadIcons(sqlite3* database, const QStringList& addresses, const QList<int>& wantedPixels,
               SiteIconsFound& found) {
    SqliteQuery bitmapsOf(database, PageBitmapsQuery().constData());
    if (!bitmapsOf.Prepared())
        return false;
    for (const QString& address : addresses) {
        for (const QString& page : PageAddressForms(address) + SiteHomeForms(address)) {
            bitmapsOf.Restart(page);
            QList<QByteArray> images;
            while (bitmapsOf.Next())
                images.append(bitmapsOf.Blob(0));
            if (bitmapsOf.Failed())
                return false;
            std::vector<IconBitmap> bitmaps = ChooseBitmaps(images, wantedPixels);
            if (!bitmaps.empty()) {
                found.icons.insert(address, std::move(bitmaps));
                break;
            }
        }
    }
    return true;
}

} // namespace

SiteIconsFound FaviconsFileIcons(const QString& databasePath, const QStringList& addresses,
                                 const QList<int>& wantedPixels) {
    SiteIconsFound found;
    found.allRead = ReadSettledDatabase(databasePath, [&](sqlite3* database) {
        return ReadIcons(database, addresses, wantedPixels, found);
    });
    if (!found.allRead)
        found.icons.clear();
    return found;
}

} // namespace browsers
