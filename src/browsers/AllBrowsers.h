#pragma once

#include "browsers/WindowTabs.h"
#include "platform/BrowserBookmark.h"

namespace browsers {

// One open window of a running browser, with the program of its family.
struct BrowserWindow {
    QString program;
    WindowTabs tabs;
};

// The open windows of every browser family whose files are read, family by family.
std::vector<BrowserWindow> AllOpenWindows(const QString& homeFolder);

// The bookmarks of every profile of every browser family, family by family.
std::vector<platform::BrowserBookmark> AllBookmarks(const QString& homeFolder);

} // namespace browsers
