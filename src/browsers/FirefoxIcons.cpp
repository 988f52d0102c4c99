#include "browsers/FirefoxIcons.h"

#include "browsers/AddressForms.h"
#include "browsers/SettledDatabase.h"
#include "browsers/SqliteQuery.h"

#include <QSet>

namespace browsers {
namespace {

// Looking a page up by its address would need the hash that Firefox computes of it; one pass
// over the pages with icons, which are far fewer than the history's, finds them all at once.
constexpr const char* PagesQuery = "SELECT id, page_url FROM moz_pages_w_icons";
QByteArray PageIconsQuery() {
    return "SELECT i.data FROM moz_icons_to_pages p JOIN moz_icons i ON i.id = p.icon_id "
           "WHERE p.page_id = ?1 AND " +
           IconSizedImage("i.data");
}
// A site's root icon is kept once for the site, in each of its widths.
constexpr const char* RootIconsQuery = "SELECT id, icon_url FROM moz_icons WHERE root = 1";
QByteArray IconQuery() {
    return "SELECT data FROM moz_icons WHERE id = ?1 AND " + IconSizedImage("data");
}

QList<QByteArray> Images(SqliteQuery& query) {
    QList<QByteArray> images;
    while (query.Next())
        images.append(query.Blob(0));
    return images;
}

// Each form of each address, with the address it stands for; an address's own spelling first.
QHash<QString, QString> FormsOf(const QStringList& addresses) {
    QHash<QString, QString> forms;
    for (const QString& address : addresses) {
        for (const QString& form : PageAddressForms(address)) {
            if (!forms.contains(form))
                forms.insert(form, address);
        }
    }
    return forms;
}

class FaviconsReading {
public:
    FaviconsReading(sqlite3* database, const QList<int>& wantedPixels)
        : database_(database), wantedPixels_(wantedPixels) {}

    bool Read(const QStringList& addresses, SiteIconsFound& found) {
        const QHash<QString, QString> forms = FormsOf(addresses);
        // Each address's pages, in the order of its forms.
        QHash<QString, QList<qint64>> pages;
        SqliteQuery allPages(database_, PagesQuery);
        while (allPages.Next()) {
            const auto form = forms.constFind(allPages.Text(1));
            if (form != forms.cend())
                pages[*form].append(allPages.Integer(0));
        }
        if (!allPages.Prepared() || allPages.Failed())
            return false;
        SqliteQuery pageIcons(database_, PageIconsQuery().constData());
        QStringList withoutPageIcon;
        for (const QString& address : addresses) {
            std::vector<IconBitmap> bitmaps;
            for (const qint64 page : pages.value(address)) {
                pageIcons.Restart(page);
                bitmaps = ChooseBitmaps(Images(pageIcons), wantedPixels_);
                if (!bitmaps.empty())
                    break;
            }
            if (pageIcons.Failed())
                return false;
            if (bitmaps.empty())
                withoutPageIcon.append(address);
            else
                found.icons.insert(address, std::move(bitmaps));
        }
        return withoutPageIcon.isEmpty() || ReadRootIcons(withoutPageIcon, found);
    }

private:
    bool ReadRootIcons(const QStringList& addresses, SiteIconsFound& found) {
        // A database of a version without root icons has none to give.
        SqliteQuery roots(database_, RootIconsQuery);
        if (!roots.Prepared())
            return true;
        QSet<QString> sites;
        for (const QString& address : addresses)
            sites.insert(SiteOf(address));
        sites.remove(QString());
        QHash<QString, QList<qint64>> rootIcons;
        while (roots.Next()) {
            const QString site = SiteOf(roots.Text(1));
            if (sites.contains(site))
                rootIcons[site].append(roots.Integer(0));
        }
        if (roots.Failed())
            return false;
        SqliteQuery icon(database_, IconQuery().constData());
        QHash<QString, std::vector<IconBitmap>> siteBitmaps;
        for (auto site = rootIcons.cbegin(); site != rootIcons.cend(); ++site) {
            QList<QByteArray> images;
            for (const qint64 id : site.value()) {
                icon.Restart(id);
                images += Images(icon);
            }
            siteBitmaps.insert(site.key(), ChooseBitmaps(images, wantedPixels_));
        }
        if (icon.Failed())
            return false;
        for (const QString& address : addresses) {
            std::vector<IconBitmap> bitmaps = siteBitmaps.value(SiteOf(address));
            if (!bitmaps.empty())
                found.icons.insert(address, std::move(bitmaps));
        }
        return true;
    }

    sqlite3* database_;
    const QList<int>& wantedPixels_;
};

} // namespace

SiteIconsFound FaviconsDatabaseIcons(const QString& databasePath, const QStringList& addresses,
                                     const QList<int>& wantedPixels) {
    SiteIconsFound found;
    found.allRead = ReadSettledDatabase(databasePath, [&](sqlite3* database) {
        return FaviconsReading(database, wantedPixels).Read(addresses, found);
    });
    if (!found.allRead)
        found.icons.clear();
    return found;
}

} // namespace browsers
