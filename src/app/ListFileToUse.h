#pragma once

#include <QString>

namespace app {

// The list named on the command line for this run, else the one that the user chose in the
// window, which every way of starting reads; empty for the program's own list. A settings file
// that can't be read is said on the error stream.
QString ListFileToUse(const QString& namedList);

} // namespace app
