#include "platform/HomeShellFolders.h"

#include <QDir>

namespace platform {

QString HomeShellFolders::Favorites() const {
    // Only named, never created: asking for the folder must leave the home folder as it was.
    return QDir::homePath() + QStringLiteral("/Favorites");
}

} // namespace platform
