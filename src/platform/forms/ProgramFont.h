#pragma once

namespace platform {

// The windows' places and sizes are given for a narrow 8-point font, so the program draws its
// text in Liberation Sans (which its package depends on) at a size whose texts fit them: the
// longest, the add-URL dialog's hint, ends at the dialog's right edge. Called once the
// application exists, before any window is made.
void UseProgramFont();

} // namespace platform
