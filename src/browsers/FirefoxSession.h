#pragma once

#include "browsers/WindowTabs.h"

#include <QByteArray>

namespace browsers {

// The open windows of a Firefox session store (the JSON text of recovery.jsonlz4), each with the
// address that every tab shows now: its current history entry. Closed windows and closed tabs
// are left out, and so is a tab without an address; text that is not a session gives nothing.
std::vector<WindowTabs> SessionWindows(const QByteArray& json);

} // namespace browsers
