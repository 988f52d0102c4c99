#pragma once

#include <QString>

namespace platform {

// One bookmark from outside the list (a browser profile's, or a bookmarks file's), as the pick
// list shows it and an import places it: its title and its address.
struct BrowserBookmark {
    QString title;
    QString url;

    bool operator==(const BrowserBookmark&) const = default;
};

} // namespace platform
