#include "browsers/HomeShellFolders.h"

#include "browsers/AllBrowsers.h"

namespace browsers {

HomeShellFolders::HomeShellFolders(QString homeFolder) : homeFolder_(std::move(homeFolder)) {}

QString HomeShellFolders::Favorites() const {
    // Only named, never created: asking for the folder must leave the home folder as it was.
    return homeFolder_ + QStringLiteral("/Favorites");
}

std::vector<platform::BrowserBookmark> HomeShellFolders::BrowserBookmarks() const {
    return AllBookmarks(homeFolder_);
}

} // namespace browsers
