#pragma once

#include "browsers/BrowserBookmark.h"

#include <ostream>

namespace browsers {

// Lets GoogleTest print a bookmark in its failure messages.
inline void PrintTo(const BrowserBookmark& bookmark, std::ostream* out) {
    *out << '{' << bookmark.title.toStdString() << ", " << bookmark.url.toStdString() << '}';
}

} // namespace browsers
