/*
 * Sets the shared window state back to its starting values.
 */
#include "common/Module1.h"

namespace Module1 {

void Reset() {
    AppFolder.clear();
    Collapsed = false;
    RightButtonDown = false;
    CtrlDown = false;
    ClearDialogMode();
    PickFromFavorites = false;
}

} // namespace Module1
