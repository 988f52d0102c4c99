#pragma once

#include <QString>

// The program's module-level state, shared by its windows.
namespace Module1 {

// The program folder, always ending in the folder separator.
inline QString AppFolder;
// True while the main window is folded to its URL bar.
inline bool Collapsed = false;
// The last mouse press on the tree was made with the right button, or with Ctrl alone held.
inline bool RightButtonDown = false;
inline bool CtrlDown = false;

// The item dialog's mode: at most one is set, none while the dialog is not in use.
inline bool AddUrlMode = false;
inline bool AddGroupMode = false;
inline bool RenameUrlMode = false;
inline bool RenameGroupMode = false;
inline bool DeleteMode = false;
inline bool AboutMode = false;

enum class DialogMode { AddUrl, AddGroup, RenameUrl, RenameGroup, Delete, About };
// Sets one mode and clears the other five.
void SetDialogMode(DialogMode mode);
void ClearDialogMode();

// The pick list's source: the Favorites folder, or else the open browser windows.
inline bool PickFromFavorites = false;

// Back to the state of a program that has just started.
void Reset();

} // namespace Module1
