#include "backup/ListFolderCommand.h"

#include "platform/FileDialog.h"
#include "platform/FindKeySetting.h"
#include "platform/MessageBox.h"

#include <QWidget>

#include <cstdio>

namespace backup {

ListFolderCommand::ListFolderCommand(store::BookmarkTree& tree, store::ListFileKeeper& listFile,
                                     QWidget& mainWindow, platform::FileDialog& dialog,
                                     platform::MessageBox& messageBox, const platform::Clock& clock)
    : tree_(tree), listFile_(listFile), mainWindow_(mainWindow), dialog_(dialog),
      messageBox_(messageBox), clock_(clock) {}

void ListFolderCommand::Run() {
    const std::optional<QString> folder = dialog_.ChooseFolder(ListFolderCaption);
    if (!folder || folder->isEmpty())
        return;
    const store::ListMove move =
        store::KeepListIn(*folder, listFile_, tree_, platform::SettingsFilePath(), clock_, claim_);
    if (move.listFile.isEmpty()) {
        const QString text =
            QStringLiteral("The list is not kept in %1: %2.").arg(*folder, move.problem);
        std::fprintf(stderr, "tarnwick: %s\n", qPrintable(text));
        messageBox_.ShowFailure(text);
        return;
    }
    QString title = move.listFile;
    if (move.leftOut > 0)
        title += QStringLiteral(" (%1 left out)").arg(move.leftOut);
    mainWindow_.setWindowTitle(title);
}

} // namespace backup
