#pragma once

#include <functional>

namespace platform {
class FileDialog;
class MessageBox;
} // namespace platform

namespace store {
class BookmarkTree;
class ListFileKeeper;
} // namespace store

namespace mainwindow {

// The exit could not save the list: the user chooses a file for it. Cancel asks once more, and
// the changes are let go only on the word "Discard"; else they are kept in the backups folder,
// and the box says where. Where the program came to its end while the dialog was open
// (`ending`), the end has kept them already, and nothing more is asked.
void KeepUnsavedChanges(store::ListFileKeeper& listFile, const store::BookmarkTree& tree,
                        platform::FileDialog& fileDialog, platform::MessageBox& messageBox,
                        const std::function<bool()>& ending);

// A change from outside would take most of the list away: the user applies it or keeps the list.
void AskAboutHeldChange(store::ListFileKeeper& listFile, platform::MessageBox& messageBox);

} // namespace mainwindow
