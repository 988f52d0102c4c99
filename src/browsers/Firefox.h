#pragma once

#include "browsers/WindowTabs.h"
#include "platform/BrowserBookmark.h"

namespace browsers {

// The open windows of every running browser of the Firefox family (Firefox, Firefox ESR,
// LibreWolf, Zen, Floorp, Waterfox) of the home folder, profile by profile, each window with the
// address of every tab. A profile that no running browser holds, or whose session can't be read,
// gives no window.
std::vector<WindowTabs> FirefoxOpenWindows(const QString& homeFolder);

// The bookmarks of every profile of the Firefox family of the home folder, running or not,
// profile by profile, each in the browser's own order.
std::vector<platform::BrowserBookmark> FirefoxBookmarks(const QString& homeFolder);

} // namespace browsers
