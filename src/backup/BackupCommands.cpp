#include "backup/BackupCommands.h"

#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/forms/PendingEvents.h"
#include "store/BookmarkPlacement.h"
#include "store/BookmarksHtml.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"

#include <QFileInfo>
#include <QWidget>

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

} // namespace

QString DefaultBackupName(const QDate& date) {
    return QStringLiteral("AddressList-") + QString::number(date.year()) +
           store::TwoDigit(date.month()) + store::TwoDigit(date.day()) + QStringLiteral(".dat");
}

BackupCommands::BackupCommands(store::BookmarkTree& tree, QWidget& mainWindow,
                               platform::FileDialog& dialog, const platform::Clock& clock)
    : tree_(tree), mainWindow_(mainWindow), dialog_(dialog), clock_(clock) {}

void BackupCommands::Backup() {
    const std::optional<platform::FileDialogAnswer> answer =
        dialog_.ShowSave({Filters, DefaultBackupName(clock_.Today())});
    if (!answer || answer->path.isEmpty())
        return;
    platform::RunPendingEventsOnce();
    const QString title = QFileInfo(answer->path).fileName();
    const bool written = IsBookmarksHtml(*answer)
                             ? store::WriteBookmarksHtml(answer->path, store::FoldersOfTree(tree_))
                             : store::WriteListFile(answer->path, tree_).has_value();
    if (!written)
        return;
    mainWindow_.setWindowTitle(title);
}

bool BackupCommands::Restore() {
    const std::optional<platform::FileDialogAnswer> answer = dialog_.ShowOpen({Filters, QString()});
    if (!answer || answer->path.isEmpty())
        return false;
    QString title = QFileInfo(answer->path).fileName();
    if (IsBookmarksHtml(*answer)) {
        const auto folders = store::ReadBookmarksHtml(answer->path);
        if (!folders)
            return false;
        const int leftOut = store::ReplaceWithFolders(tree_, *folders).leftOut;
        if (leftOut > 0)
            title += QStringLiteral(" (%1 left out)").arg(leftOut);
    } else {
        const std::optional<QStringList> lines = store::ReadListLines(answer->path);
        if (!lines)
            return false;
        store::RebuildTree(tree_, *lines);
    }
    mainWindow_.setWindowTitle(title);
    return true;
}

} // namespace backup
