#pragma once

#include "store/ListMove.h"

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

inline const QString ListFolderCaption = QStringLiteral("Keep the List In");

// File, "Keep the List In...": the user picks a folder (one that a sync tool carries to the
// user's other computers, say), and the list is kept there from now on, merged with the list
// that the folder holds already, and every later start uses it. The caption names the list
// file afterwards; a failure changes nothing, is shown in a message box and written to the error
// stream.
class ListFolderCommand {
public:
    ListFolderCommand(store::BookmarkTree& tree, store::ListFileKeeper& listFile,
                      QWidget& mainWindow, platform::FileDialog& dialog,
                      platform::MessageBox& messageBox, const platform::Clock& clock);

    // Whoever keeps the claim on the list file moves it: no other program may keep the new one.
    void SetClaim(store::ClaimListFile claim) { claim_ = std::move(claim); }
    void Run();

private:
    store::BookmarkTree& tree_;
    store::ListFileKeeper& listFile_;
    QWidget& mainWindow_;
    platform::FileDialog& dialog_;
    platform::MessageBox& messageBox_;
    const platform::Clock& clock_;
    store::ClaimListFile claim_ = [](const QString&, QString*) { return true; };
};

} // namespace backup
