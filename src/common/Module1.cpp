#include "common/Module1.h"

namespace Module1 {

void SetDialogMode(DialogMode mode) {
    AddUrlMode = mode == DialogMode::AddUrl;
    AddGroupMode = mode == DialogMode::AddGroup;
    RenameUrlMode = mode == DialogMode::RenameUrl;
    RenameGroupMode = mode == DialogMode::RenameGroup;
    DeleteMode = mode == DialogMode::Delete;
    AboutMode = mode == DialogMode::About;
}

void ClearDialogMode() {
    AddUrlMode = false;
    AddGroupMode = false;
    RenameUrlMode = false;
    RenameGroupMode = false;
    DeleteMode = false;
    AboutMode = false;
}

void Reset() {
    AppFolder.clear();
    Collapsed = false;
    RightButtonDown = false;
    CtrlDown = false;
    ClearDialogMode();
    PickFromFavorites = false;
}

} // namespace Module1
