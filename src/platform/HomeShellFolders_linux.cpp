#include "platform/HomeShellFolders.h"

#include "browsers/AllBrowsers.h"

namespace platform {

HomeShellFolders::HomeShellFolders(QString homeFolder) : homeFolder_(std::move(homeFolder)) {}

QString HomeShellFolders::Favorites() const {
    // Only named, never created: asking for the folder must leave the home folder as it was.
    return homeFolder_ + QStringLiteral("/Favorites");
}

std::vector<browsers::BrowserBookmark> HomeShellFolders::BrowserBookmarks() const {
    return browsers::AllBookmarks(homeFolder_);
}

} // namespace platform
