#pragma once

#include <QString>

namespace platform {

// The user's special folders, as the shell records them.
class ShellFolders {
public:
    virtual ~ShellFolders() = default;
    // The full path of the Favorites folder. The folder need not exist.
    virtual QString Favorites() const = 0;
};

} // namespace platform
