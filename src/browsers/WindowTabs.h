#pragma once

#include <QStringList>

namespace browsers {

// The addresses of the tabs of one open browser window, in the browser's tab order.
using WindowTabs = QStringList;

} // namespace browsers
