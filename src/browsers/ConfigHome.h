#pragma once

#include <QString>

namespace browsers {

// The user's configuration folder: XDG_CONFIG_HOME when it is an absolute path, as the base
// directory rules ask (a relative one is invalid, and the browsers ignore it too), else
// ~/.config of the home folder.
QString ConfigHome(const QString& homeFolder);

} // namespace browsers
