/*
 * Reads XDG_CONFIG_HOME, and falls back to the home folder's .config when it is unset, empty or
 * relative.
 */
#include "browsers/ConfigHome.h"

#include <QDir>

namespace browsers {

QString ConfigHome(const QString& homeFolder) {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(configured) ? configured : homeFolder + QLatin1String("/.config");
}

} // namespace browsers
