#pragma once

#include "browsers/WindowTabs.h"

#include <QByteArrayView>
#include <vector>

namespace browsers {

// The windows open now in a session file of a Chromium-family browser (its command log), each
// with the address that every open tab shows, in the browser's tab order. Closed tabs and
// closed windows are left out, so is a tab that shows no address. A file of an unknown kind or
// version lists nothing; a damaged command ends the reading and the commands before it count.
std::vector<WindowTabs> ReadChromiumSession(QByteArrayView bytes);

} // namespace browsers
