#pragma once

#include "platform/BrowserBookmark.h"

#include <QStringList>

namespace importing {

// The Favorites entries ("title   address") of browser bookmarks, in their order. A pick splits
// an entry at its first three spaces, and the list shows one line per entry: a title's line
// breaks and runs of white space become one space each, so that the title stays one line and
// the pick still finds the whole address.
QStringList BookmarkEntries(const std::vector<platform::BrowserBookmark>& bookmarks);

} // namespace importing
