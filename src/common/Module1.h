#pragma once

#include <QString>
#include <optional>

// The program's module-level state, shared by its windows.
namespace Module1 {

// The program folder, always ending in the folder separator.
inline QString AppFolder;
// True while the main window is folded to its URL bar.
inline bool Collapsed = false;
// The last mouse press on the tree was made with the right button, or with Ctrl alone held.
inline bool RightButtonDown = false;
inline bool CtrlDown = false;

// The item dialog's mode: what its OK does. None while the dialog is not in use.
enum class DialogMode { AddUrl, AddGroup, RenameUrl, RenameGroup, Delete, About };
inline std::optional<DialogMode> ItemDialogMode;
inline void SetDialogMode(DialogMode mode) {
    ItemDialogMode = mode;
}
inline void ClearDialogMode() {
    ItemDialogMode.reset();
}
inline bool AddUrlMode() {
    return ItemDialogMode == DialogMode::AddUrl;
}
inline bool AddGroupMode() {
    return ItemDialogMode == DialogMode::AddGroup;
}
inline bool RenameUrlMode() {
    return ItemDialogMode == DialogMode::RenameUrl;
}
inline bool RenameGroupMode() {
    return ItemDialogMode == DialogMode::RenameGroup;
}
inline bool DeleteMode() {
    return ItemDialogMode == DialogMode::Delete;
}
inline bool AboutMode() {
    return ItemDialogMode == DialogMode::About;
}

// The pick list's source: the Favorites folder, or else the open browser windows.
inline bool PickFromFavorites = false;

// Back to the state of a program that has just started.
void Reset();

} // namespace Module1
