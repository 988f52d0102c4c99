#include "backup/BackupCommands.h"

#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/forms/PendingEvents.h"
#include "store/BookmarkPlacement.h"
#include "store/BookmarkTree.h"
#include "store/BookmarksHtml.h"
#include "store/Keys.h"
#include "store/ListBackups.h"
#include "store/ListFile.h"
#include "store/ListFileKeeper.h"
#include "store/Rebuild.h"

#include <QFileInfo>
#include <QWidget>

#include <cstdio>

namespace backup {
namespace {

const QStringList Filters = {BackupFilter, BookmarksHtmlFilter};

// A name ending in .html or .htm is a bookmarks file whatever the filter, and one ending in .dat
// a list file; any other name follows the chosen filter.
bool IsBookmarksHtml(const platform::FileDialogAnswer& answer) {
    if (store::IsHtmlFileName(answer.path))
        return true;
    return answer.filter == BookmarksHtmlFilter &&
           !answer.path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive);
}

QString ListUnchanged(const QString& why) {
    return why + QStringLiteral(" The list is unchanged.");
}

// Whether the lines make at least one group: the reading stops at the first line that is no
// entry, and a URL whose group is not among the lines is dropped.
bool HoldsBookmarks(const QStringList& lines) {
    store::BookmarkTree restored;
    store::RebuildTree(restored, lines);
    return restored.Count() > 0;
}

} // namespace

QString DefaultBackupName(const QDate& date) {
    return QStringLiteral("AddressList-") + QString::number(date.year()) +
           store::TwoDigit(date.month()) + store::TwoDigit(date.day()) + QStringLiteral(".dat");
}

BackupCommands::BackupCommands(store::BookmarkTree& tree, const store::ListFileKeeper& listFile,
                               QWidget& mainWindow, platform::FileDialog& dialog,
                               platform::MessageBox& messageBox, const platform::Clock& clock)
    : tree_(tree), listFile_(listFile), mainWindow_(mainWindow), dialog_(dialog),
      messageBox_(messageBox), clock_(clock) {}

void BackupCommands::Backup() {
    const std::optional<platform::FileDialogAnswer> answer =
        dialog_.ShowSave({Filters, DefaultBackupName(clock_.Today())});
    if (!answer || answer->path.isEmpty())
        return;
    platform::RunPendingEventsOnce();
    const QString title = QFileInfo(answer->path).fileName();
    QString error;
    const bool written =
        IsBookmarksHtml(*answer)
            ? store::WriteBookmarksHtml(answer->path, store::FoldersOfTree(tree_), &error)
            : store::WriteListFile(answer->path, tree_, &error).has_value();
    if (!written) {
        ShowFailure(QStringLiteral("%1 can't be written: %2. No backup was made.")
                        .arg(answer->path, error));
        return;
    }
    mainWindow_.setWindowTitle(title);
}

bool BackupCommands::Restore() {
    const std::optional<platform::FileDialogAnswer> answer = dialog_.ShowOpen({Filters, QString()});
    if (!answer || answer->path.isEmpty())
        return false;
    const std::optional<int> leftOut = IsBookmarksHtml(*answer) ? RestoreBookmarksFile(answer->path)
                                                                : RestoreListFile(answer->path);
    if (!leftOut)
        return false;
    QString title = QFileInfo(answer->path).fileName();
    if (*leftOut > 0)
        title += QStringLiteral(" (%1 left out)").arg(*leftOut);
    mainWindow_.setWindowTitle(title);
    return true;
}

std::optional<int> BackupCommands::RestoreBookmarksFile(const QString& path) {
    QString error;
    const auto folders = store::ReadBookmarksHtml(path, &error);
    if (!folders) {
        ShowFailure(error.isEmpty()
                        ? ListUnchanged(QStringLiteral("%1 is not a bookmarks file.").arg(path))
                        : ListUnchanged(QStringLiteral("%1 can't be read: %2.").arg(path, error)));
        return std::nullopt;
    }
    if (folders->empty()) {
        ShowFailure(ListUnchanged(QStringLiteral("%1 holds no bookmarks.").arg(path)));
        return std::nullopt;
    }
    if (!KeepReplacedList(path))
        return std::nullopt;
    return store::ReplaceWithFolders(tree_, *folders).leftOut;
}

// The lines are taken as a start takes the list file's, without a count of what they leave out.
std::optional<int> BackupCommands::RestoreListFile(const QString& path) {
    QString error;
    const std::optional<QStringList> lines = store::ReadListLines(path, &error);
    if (!lines) {
        ShowFailure(ListUnchanged(QStringLiteral("%1 can't be read: %2.").arg(path, error)));
        return std::nullopt;
    }
    if (!HoldsBookmarks(*lines)) {
        ShowFailure(ListUnchanged(QStringLiteral("%1 holds no bookmarks.").arg(path)));
        return std::nullopt;
    }
    if (!KeepReplacedList(path))
        return std::nullopt;
    store::RebuildTree(tree_, *lines);
    return 0;
}

// A restore of the wrong file can be undone from the backups folder; an empty list has nothing
// to keep. A list that can't be kept is not replaced.
bool BackupCommands::KeepReplacedList(const QString& restored) {
    if (tree_.Count() == 0)
        return true;
    const store::ListBackups backups(listFile_.ListPath(), clock_);
    if (backups.Keep(store::ListFileBytes(tree_), QStringLiteral("restored")))
        return true;
    ShowFailure(
        ListUnchanged(QStringLiteral("%1 is not restored: the list it would replace can't be "
                                     "kept in %2.")
                          .arg(restored, backups.Folder())));
    return false;
}

void BackupCommands::ShowFailure(const QString& text) {
    std::fprintf(stderr, "tarnwick: %s\n", qPrintable(text));
    messageBox_.ShowFailure(text);
}

} // namespace backup
