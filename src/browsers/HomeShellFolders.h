#pragma once

#include "platform/ShellFolders.h"

#include <QDir>

namespace browsers {

// The special folders of the user's home folder, and the bookmarks of its browsers' profiles.
class HomeShellFolders final : public platform::ShellFolders {
public:
    explicit HomeShellFolders(QString homeFolder = QDir::homePath());

    QString Favorites() const override;
    std::vector<platform::BrowserBookmark> BrowserBookmarks() const override;

private:
    QString homeFolder_;
};

} // namespace browsers
