#pragma once

#include "platform/BrowserBookmark.h"

#include <QString>

namespace platform {

// The user's special folders, as the shell records them.
class ShellFolders {
public:
    virtual ~ShellFolders() = default;
    // The full path of the Favorites folder. The folder need not exist.
    virtual QString Favorites() const = 0;
    // The bookmarks that the user's browsers keep, which count among the Favorites: profile by
    // profile, each in its browser's own order.
    virtual std::vector<platform::BrowserBookmark> BrowserBookmarks() const = 0;
};

} // namespace platform
