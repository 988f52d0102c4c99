#include "import/FavoritesScan.h"

#include "import/IniFile.h"
#include "platform/ShellFolders.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace importing {
namespace {

constexpr QLatin1String ShortcutExtension(".URL");

struct FolderContents {
    QStringList shortcuts;
    QStringList subfolders;
};

bool InNameOrder(const QString& a, const QString& b) {
    // Names that differ only in case can share a folder here; the listing's order of such a
    // pair is not stable, so case decides between them.
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

FolderContents ListFolder(const QString& folder) {
    FolderContents contents;
    // Without QDir::System the listing holds no pipe, socket or device, whose opening could
    // block the walk, and no broken link.
    QDirIterator entries(folder, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString name = info.fileName();
        // A link to a folder is not followed, so a link back up the tree can't make the walk
        // endless. A link to a file is read like the file: it can't lead anywhere else.
        if (info.isDir()) {
            if (!info.isSymLink())
                contents.subfolders.append(name);
        } else if (name.endsWith(ShortcutExtension, Qt::CaseInsensitive)) {
            contents.shortcuts.append(name);
        }
    }
    std::sort(contents.shortcuts.begin(), contents.shortcuts.end(), InNameOrder);
    std::sort(contents.subfolders.begin(), contents.subfolders.end(), InNameOrder);
    return contents;
}

void ScanInto(const QString& folder, QStringList& entries) {
    // The listing is closed before the walk goes down, so a deep tree holds no open folder per
    // level.
    const FolderContents contents = ListFolder(folder);
    const QString prefix = folder + u'/';
    for (const QString& name : contents.shortcuts) {
        const QString address =
            ReadIniValue(prefix + name, QStringLiteral("InternetShortcut"), QStringLiteral("URL"));
        if (!address.isEmpty())
            entries.append(name.chopped(ShortcutExtension.size()) + u"   " + address);
    }
    for (const QString& name : contents.subfolders)
        ScanInto(prefix + name, entries);
}

} // namespace

QString GetFavoritesFolder(const platform::ShellFolders& folders) {
    return folders.Favorites();
}

QStringList ScanFavoritesFolder(const QString& folder) {
    QStringList entries;
    ScanInto(folder, entries);
    return entries;
}

} // namespace importing
