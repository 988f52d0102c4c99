#pragma once

#include <QDate>
#include <QString>

class QWidget;

namespace platform {
class Clock;
class FileDialog;
} // namespace platform
namespace store {
class BookmarkTree;
}

namespace backup {

// The dialogs list the list file and the backup files first; the second filter offers the
// bookmarks HTML file that browsers export and import.
inline const QString BackupFilter = QStringLiteral("Addr*.dat (Addr*.dat)");
inline const QString BookmarksHtmlFilter = QStringLiteral("Bookmarks HTML (*.html *.htm)");

// "AddressList-", the year, the month and the day in two digits each, ".dat".
QString DefaultBackupName(const QDate& date);

// Backup writes the whole tree to a file of the user's choice in the list file's format, or as
// a bookmarks HTML file; Restore reads such a file back in place of the tree. Each shows the
// chosen file's name in the main window's caption when it succeeds, and only then; a restored
// bookmarks file that could not place every bookmark says how many were left out there.
class BackupCommands {
public:
    BackupCommands(store::BookmarkTree& tree, QWidget& mainWindow, platform::FileDialog& dialog,
                   const platform::Clock& clock);

    void Backup();
    // True when the tree was replaced by the file's content.
    bool Restore();

private:
    store::BookmarkTree& tree_;
    QWidget& mainWindow_;
    platform::FileDialog& dialog_;
    const platform::Clock& clock_;
};

} // namespace backup
