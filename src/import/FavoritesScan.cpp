#include "import/FavoritesScan.h"

#include "import/IniFile.h"
#include "platform/ShellFolders.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace importing {
namespace {

constexpr QLatin1String ShortcutExtension(".URL");
constexpr QLatin1String LinkFileExtension(".desktop");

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
        } else if (name.endsWith(ShortcutExtension, Qt::CaseInsensitive) ||
                   name.endsWith(LinkFileExtension)) {
            contents.shortcuts.append(name);
        }
    }
    std::sort(contents.shortcuts.begin(), contents.shortcuts.end(), InNameOrder);
    std::sort(contents.subfolders.begin(), contents.subfolders.end(), InNameOrder);
    return contents;
}

// A freedesktop link file, the Linux form of an Internet shortcut: a desktop entry of the type
// Link, whose URL key holds the address. Desktop entries are UTF-8.
QString LinkFileAddress(const QString& path) {
    const QString section = QStringLiteral("Desktop Entry");
    if (ReadIniValue(path, section, QStringLiteral("Type"), DefaultIniBuffer, IniText::Utf8) !=
        QLatin1String("Link"))
        return {};
    return ReadIniValue(path, section, QStringLiteral("URL"), WholeIniValue, IniText::Utf8);
}

void ScanInto(const QString& folder, QStringList& entries) {
    // The listing is closed before the walk goes down, so a deep tree holds no open folder per
    // level.
    const FolderContents contents = ListFolder(folder);
    const QString prefix = folder + u'/';
    for (const QString& name : contents.shortcuts) {
        const bool linkFile = name.endsWith(LinkFileExtension);
        const QString address =
            linkFile ? LinkFileAddress(prefix + name)
                     : ReadIniValue(prefix + name, QStringLiteral("InternetShortcut"),
                                    QStringLiteral("URL"), WholeIniValue);
        const qsizetype extension = linkFile ? LinkFileExtension.size() : ShortcutExtension.size();
        if (!address.isEmpty())
            entries.append(name.chopped(extension) + u"   " + address);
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
