#pragma once

#include "platform/BrowserBookmark.h"

#include <ostream>

// Lets GoogleTest print bookmarks in its failure messages.
namespace platform {

inline void PrintTo(const BrowserBookmark& bookmark, std::ostream* out) {
    *out << '"' << bookmark.title.toStdString() << "\" " << bookmark.url.toStdString();
}

} // namespace platform
