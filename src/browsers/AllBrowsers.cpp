#include "browsers/AllBrowsers.h"

#include "browsers/ChromiumBookmarks.h"
#include "browsers/ChromiumOpenWindows.h"
#include "browsers/Firefox.h"

namespace browsers {
namespace {

struct BrowserFamily {
    const char* program;
    std::vector<WindowTabs> (*openWindows)(const QString& homeFolder);
    std::vector<platform::BrowserBookmark> (*bookmarks)(const QString& homeFolder);
};

// Every browser family whose files are read, in the order of their windows and bookmarks.
constexpr BrowserFamily Families[] = {
    {"firefox", FirefoxOpenWindows, FirefoxBookmarks},
    {"chromium", ChromiumOpenWindows, ChromiumBookmarks},
};

} // namespace

std::vector<BrowserWindow> AllOpenWindows(const QString& homeFolder) {
    std::vector<BrowserWindow> windows;
    for (const BrowserFamily& family : Families) {
        for (WindowTabs& tabs : family.openWindows(homeFolder))
            windows.push_back({QString::fromLatin1(family.program), std::move(tabs)});
    }
    return windows;
}

std::vector<platform::BrowserBookmark> AllBookmarks(const QString& homeFolder) {
    std::vector<platform::BrowserBookmark> bookmarks;
    for (const BrowserFamily& family : Families) {
        for (platform::BrowserBookmark& bookmark : family.bookmarks(homeFolder))
            bookmarks.push_back(std::move(bookmark));
    }
    return bookmarks;
}

} // namespace browsers
