#pragma once

#include "platform/BrowserBookmark.h"

#include <QByteArrayView>
#include <vector>

namespace browsers {

// The bookmarks of a Chromium-family profile's Bookmarks file (JSON): the bookmarks bar, the
// other bookmarks and the synced (mobile) ones, each folder's entries in their order and a
// subfolder's whole tree at its place. A file that is not JSON or of an unknown version lists
// nothing.
std::vector<platform::BrowserBookmark> ReadChromiumBookmarks(QByteArrayView json);

// The bookmarks of every profile of every Chromium-family browser of the user, whether the
// browser runs or not: browser by browser, profile by profile, and in a profile those of its
// Bookmarks file, then those that a signed-in browser keeps for the account in AccountBookmarks
// (the same format). A file that is missing, damaged or of an unknown version is skipped.
std::vector<platform::BrowserBookmark> ChromiumBookmarks(const QString& homeFolder);

} // namespace browsers
