#include "mainwindow/UnsavedChanges.h"

#include "backup/BackupCommands.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "store/ListFile.h"
#include "store/ListFileKeeper.h"

namespace mainwindow {

void KeepUnsavedChanges(store::ListFileKeeper& listFile, const store::BookmarkTree& tree,
                        platform::FileDialog& fileDialog, platform::MessageBox& messageBox,
                        const std::function<bool()>& ending) {
    const std::optional<platform::FileDialogAnswer> answer =
        fileDialog.ShowSave({{backup::BackupFilter},
                             store::ListFileName,
                             QStringLiteral("The list is %1: save it as").arg(listFile.Status())});
    if (ending())
        return;
    if (answer && !answer->path.isEmpty()) {
        QString error;
        if (store::WriteListFile(answer->path, tree, &error))
            return;
        messageBox.ShowFailure(QStringLiteral("%1 can't be written: %2.").arg(answer->path, error));
    } else if (messageBox.Confirm(
                   QStringLiteral("The changes to the list are not saved. Discard them?"),
                   QStringLiteral("Discard"), QStringLiteral("Keep them in the backups folder"))) {
        return;
    }
    const std::optional<QString> kept = listFile.Rescue();
    if (kept)
        messageBox.ShowNote(QStringLiteral("The changes to the list are kept in %1.").arg(*kept));
    else
        messageBox.ShowFailure(QStringLiteral("The changes to the list could not be kept in %1.")
                                   .arg(listFile.BackupsFolder()));
}

void AskAboutHeldChange(store::ListFileKeeper& listFile, platform::MessageBox& messageBox) {
    const QString change = listFile.HeldChange();
    if (change.isEmpty())
        return;
    const bool apply = messageBox.Confirm(
        change + QStringLiteral(" Apply it? The list as it is now is kept in the backups folder "
                                "first."),
        QStringLiteral("Apply"), QStringLiteral("Keep this list"));
    // The question waits in an event loop of its own, where the change may have gone meanwhile.
    if (listFile.HeldChange() != change)
        return;
    if (apply)
        listFile.ApplyHeldChange();
    else
        listFile.RefuseHeldChange();
}

} // namespace mainwindow
