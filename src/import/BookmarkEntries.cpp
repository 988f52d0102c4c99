#include "import/BookmarkEntries.h"

namespace importing {

QStringList BookmarkEntries(const std::vector<platform::BrowserBookmark>& bookmarks) {
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(bookmarks.size()));
    for (const platform::BrowserBookmark& bookmark : bookmarks)
        entries.append(bookmark.title.simplified() + u"   " + bookmark.url);
    return entries;
}

} // namespace importing
