#pragma once

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace platform {
class Clock;
class FileDialog;
class MessageBox;
} // namespace platform
namespace store {
class BookmarkTree;
class ListFileKeeper;
} // namespace store

namespace backup {

// The dialogs list the list file and the backup files first; the second filter offers the
// bookmarks HTML file that browsers export and import.
inline const QString BackupFilter = QStringLiteral("Addr*.dat (Addr*.dat)");
inline const QString BookmarksHtmlFilter = QStringLiteral("Bookmarks HTML (*.html *.htm)");

// "AddressList-", the year, the month and the day in two digits each, ".dat".
QString DefaultBackupName(const QDate& date);

// Backup writes the whole tree to a file of the user's choice in the list file's format, or as
// a bookmarks HTML file; Restore reads such a file back in place of the tree, after the list
// that it replaces is kept in the backups folder. Each shows the chosen file's name in the main
// window's caption when it succeeds, and only then; a restored bookmarks file that could not
// place every bookmark says how many were left out there. A failure is never silent: its reason
// is shown in a message box and written to the error stream. A file that holds no bookmarks at
// all is not restored, as it would leave an empty list.
class BackupCommands {
public:
    BackupCommands(store::BookmarkTree& tree, const store::ListFileKeeper& listFile,
                   QWidget& mainWindow, platform::FileDialog& dialog,
                   platform::MessageBox& messageBox, const platform::Clock& clock);

    void Backup();
    // True when the tree was replaced by the file's content.
    bool Restore();

private:
    // The number of bookmarks that found no place in the tree, or nothing when the file did not
    // take the list's place.
    std::optional<int> RestoreBookmarksFile(const QString& path);
    std::optional<int> RestoreListFile(const QString& path);
    bool KeepReplacedList(const QString& restored);
    void ShowFailure(const QString& text);

    store::BookmarkTree& tree_;
    const store::ListFileKeeper& listFile_;
    QWidget& mainWindow_;
    platform::FileDialog& dialog_;
    platform::MessageBox& messageBox_;
    const platform::Clock& clock_;
};

} // namespace backup
