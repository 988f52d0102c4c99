#include "platform/DesktopShell.h"

#include <QProcess>

namespace platform {

void DesktopShell::Open(const QString& target) {
    // The empty text names nothing to open. The text goes to the handler as one argument and
    // never through a shell, so no character of it can change the command.
    if (target.isEmpty())
        return;
    QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

} // namespace platform
