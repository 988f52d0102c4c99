#pragma once

#include "platform/ShellFolders.h"

namespace platform {

// The special folders of the user's home folder.
class HomeShellFolders final : public ShellFolders {
public:
    QString Favorites() const override;
};

} // namespace platform
