#pragma once

#include "platform/BrowserBookmark.h"

namespace browsers {

// The bookmarks of a Firefox places database, in the browser's own order: the root's folders
// (menu, toolbar, other bookmarks, mobile) one after the other, each folder's items by their
// position, a subfolder's whole tree where the subfolder stands. Tags are no folders and are
// left out, as are separators and queries ("place:" addresses). A file that is no places
// database, or one of a version without the tables and columns read here, gives nothing.
// The database is read where it lies, with its write-ahead log, in which the running browser
// keeps its recent changes, and nothing is written or locked (see InPlaceDatabase).
std::vector<platform::BrowserBookmark> PlacesBookmarks(const QString& databasePath);

// The bookmarks of a profile's places.sqlite.
std::vector<platform::BrowserBookmark> ProfileBookmarks(const QString& profileFolder);

} // namespace browsers
