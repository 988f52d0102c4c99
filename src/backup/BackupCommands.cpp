#include "backup/BackupCommands.h"

#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/PendingEvents.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"

#include <QFileInfo>
#include <QWidget>

namespace backup {

QString DefaultBackupName(const QDate& date) {
    return QStringLiteral("AddressList-") + QString::number(date.year()) +
           store::TwoDigit(date.month()) + store::TwoDigit(date.day()) + QStringLiteral(".dat");
}

BackupCommands::BackupCommands(store::BookmarkTree& tree, QWidget& mainWindow,
                               platform::FileDialog& dialog, const platform::Clock& clock)
    : tree_(tree), mainWindow_(mainWindow), dialog_(dialog), clock_(clock) {}

void BackupCommands::Backup() {
    const std::optional<QString> path =
        dialog_.ShowSave({BackupFilter, DefaultBackupName(clock_.Today())});
    if (!path || path->isEmpty())
        return;
    platform::RunPendingEventsOnce();
    const QString title = QFileInfo(*path).fileName();
    if (!store::WriteListLines(*path, tree_))
        return;
    mainWindow_.setWindowTitle(title);
}

bool BackupCommands::Restore() {
    const std::optional<QString> path = dialog_.ShowOpen({BackupFilter, QString()});
    if (!path || path->isEmpty())
        return false;
    const QString title = QFileInfo(*path).fileName();
    const std::optional<QStringList> lines = store::ReadListLines(*path);
    if (!lines)
        return false;
    store::RebuildTree(tree_, *lines);
    mainWindow_.setWindowTitle(title);
    return true;
}

} // namespace backup
