#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class ShellFolders;
}

namespace importing {

QString GetFavoritesFolder(const platform::ShellFolders& folders);

// The Favorites entries ("name   address") of every Internet shortcut (and freedesktop link
// file, "name.desktop" of the type Link) in the folder and the folders below it, depth first: a
// folder's own shortcuts, then each subfolder's whole tree. Files and subfolders come in name
// order without regard to case. Addresses come whole. What can't be read is left out, and a
// missing folder gives no entries.
QStringList ScanFavoritesFolder(const QString& folder);

} // namespace importing
