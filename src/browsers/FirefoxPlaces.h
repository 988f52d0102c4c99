#pragma once

#include "browsers/BrowserBookmark.h"

namespace browsers {

// The bookmarks of a Firefox places database, in the browser's own order: the root's folders
// (menu, toolbar, other bookmarks, mobile) one after the other, each folder's items by their
// position, a subfolder's whole tree where the subfolder stands. Tags are no folders and are
// left out, as are separators and queries ("place:" addresses). A file that is no places
// database, or one of a version without the tables and columns read here, gives nothing.
// SQLite may write beside the file it opens (its -shm, a checkpoint of the -wal): the path must
// be a copy of the program's own.
std::vector<BrowserBookmark> BookmarksOfPlacesCopy(const QString& databasePath);

// The bookmarks of a profile's places.sqlite, read from a copy, with its write-ahead log, in a
// temporary folder of the program's own: the running browser keeps its recent changes in the
// log and holds the database locked, and its files are never written or locked from here.
std::vector<BrowserBookmark> ProfileBookmarks(const QString& profileFolder);

} // namespace browsers
