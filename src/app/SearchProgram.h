#pragma once

#include <QString>

namespace app {

// The desktops' search while no bar runs, which the session bus starts: it serves the list named
// for this run, else the remembered one, until a bar takes the search over. A wish to see the
// program's own find starts the bar beside it. Made for a running QCoreApplication; its exit
// code.
int ServeSearch(const QString& namedList);

} // namespace app
