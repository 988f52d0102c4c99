#include "platform/DesktopProgramStarter.h"

#include "platform/Program.h"
#include "platform/Shell.h"

#include <QDir>
#include <QProcess>

namespace platform {

void DesktopProgramStarter::Start(const QString& commandLine) {
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    if (program.compare(QLatin1String("hh.exe"), Qt::CaseInsensitive) == 0) {
        shell_.Open(QDir(program_.Folder()).filePath(HelpPageName));
        return;
    }
    QProcess::startDetached(program, arguments);
}

} // namespace platform
