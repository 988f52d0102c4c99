#include "browsers/AllSiteIcons.h"

#include "browsers/ChromiumIcons.h"
#include "browsers/ChromiumProfiles.h"
#include "browsers/FirefoxIcons.h"
#include "browsers/FirefoxProfiles.h"

namespace browsers {
namespace {

using IconReader = SiteIconsFound (*)(const QString&, const QStringList&, const QList<int>&);

struct IconDatabase {
    QString path;
    IconReader reader;
};

std::vector<IconDatabase> IconDatabases(const QString& homeFolder) {
    std::vector<IconDatabase> databases;
    for (const QString& profile : FirefoxProfiles(homeFolder))
        databases.push_back({profile + QLatin1String("/favicons.sqlite"), FaviconsDatabaseIcons});
    for (const QString& browser : ChromiumBrowserFolders(homeFolder)) {
        for (const QString& profile : ChromiumProfileFolders(browser))
            databases.push_back({profile + QLatin1String("/Favicons"), FaviconsFileIcons});
    }
    return databases;
}

} // namespace

SiteIconsFound AllSiteIcons(const QString& homeFolder, const QStringList& addresses,
                            const QList<int>& wantedPixels, std::stop_token stop) {
    SiteIconsFound found;
    QStringList sought = addresses;
    for (const IconDatabase& database : IconDatabases(homeFolder)) {
        if (sought.isEmpty())
            break;
        if (stop.stop_requested()) {
            found.allRead = false;
            break;
        }
        SiteIconsFound more = database.reader(database.path, sought, wantedPixels);
        found.allRead = found.allRead && more.allRead;
        for (auto icon = more.icons.begin(); icon != more.icons.end(); ++icon)
            found.icons.insert(icon.key(), std::move(icon.value()));
        sought.removeIf([&found](const QString& address) { return found.icons.contains(address); });
    }
    return found;
}

} // namespace browsers
