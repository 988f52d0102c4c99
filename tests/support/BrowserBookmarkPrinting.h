#pragma once

#include "browsers/BrowserBookmark.h"

#include <ostream>

// Lets GoogleTest compare bookmarks and print them in its failure messages.
namespace browsers {

inline bool operator==(const BrowserBookmark& a, const BrowserBookmark& b) {
    return a.title == b.title && a.url == b.url;
}

inline void PrintTo(const BrowserBookmark& bookmark, std::ostream* out) {
    *out << '"' << bookmark.title.toStdString() << "\" " << bookmark.url.toStdString();
}

} // namespace browsers
