#include "browsers/Firefox.h"

#include "browsers/BrowserFile.h"
#include "browsers/FirefoxPlaces.h"
#include "browsers/FirefoxProfiles.h"
#include "browsers/FirefoxSession.h"
#include "browsers/MozLz4.h"

namespace browsers {
namespace {

// Sessions of thousands of tabs stay far below this; a bigger file is not read at all.
constexpr qint64 MostSessionSize = 64 * 1024 * 1024;

std::vector<WindowTabs> ProfileWindows(const QString& profileFolder) {
    // The running browser writes its session to recovery.jsonlz4 every few seconds, always as
    // a whole new file; sessionstore.jsonlz4 is written only when it quits.
    const std::optional<QByteArray> file = ReadBrowserFile(
        profileFolder + QLatin1String("/sessionstore-backups/recovery.jsonlz4"), MostSessionSize);
    if (!file)
        return {};
    const std::optional<QByteArray> json = DecompressMozLz4(*file);
    return json ? SessionWindows(*json) : std::vector<WindowTabs>{};
}

} // namespace

std::vector<WindowTabs> FirefoxOpenWindows(const QString& homeFolder) {
    std::vector<WindowTabs> windows;
    for (const QString& profile : FirefoxProfiles(homeFolder)) {
        if (!ProfileInUse(profile))
            continue;
        for (WindowTabs& window : ProfileWindows(profile))
            windows.push_back(std::move(window));
    }
    return windows;
}

std::vector<platform::BrowserBookmark> FirefoxBookmarks(const QString& homeFolder) {
    std::vector<platform::BrowserBookmark> bookmarks;
    for (const QString& profile : FirefoxProfiles(homeFolder)) {
        for (platform::BrowserBookmark& bookmark : ProfileBookmarks(profile))
            bookmarks.push_back(std::move(bookmark));
    }
    return bookmarks;
}

} // namespace browsers
