#pragma once

#include "browsers/WindowTabs.h"

#include <QString>
#include <vector>

namespace browsers {

// The windows open now in the running Chromium-family browsers of the user, each with the
// address that every tab shows, in the browser's order: browser by browser, profile by profile,
// each from the profile's newest session file. A browser that does not run lists nothing, nor
// does a profile whose session file is missing, damaged or of an unknown version.
std::vector<WindowTabs> ChromiumOpenWindows(const QString& homeFolder);

} // namespace browsers
