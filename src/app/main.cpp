#include "mainwindow/Form1.h"
#include "mainwindow/SessionFollowing.h"
#include "platform/Clock.h"
#include "platform/DesktopProgramStarter.h"
#include "platform/DesktopShell.h"
#include "platform/HomeShellFolders.h"
#include "platform/ProgramFolderFiles.h"
#include "platform/ProgramFont.h"
#include "platform/RunningProgram.h"
#include "platform/Services.h"
#include "platform/SessionEnd.h"
#include "platform/ShellWindows.h"
#include "platform/SystemClipboard.h"
#include "platform/WidgetFileDialog.h"
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    platform::ApplicationArguments arguments(argc, argv);
    QApplication app(arguments.Count(), arguments.Values());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwick-256.png")));
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
    platform::UseProgramFont();

    platform::RunningProgram program;
    platform::DesktopShell shell;
    platform::SystemClipboard clipboard;
    platform::WidgetFileDialog fileDialog;
    platform::SystemClock clock;
    platform::DesktopProgramStarter starter(program, shell);
    platform::NoShellWindows shellWindows;
    platform::HomeShellFolders shellFolders;
    platform::PerUserProgramFolderFiles programFiles;
    platform::Services services{program, programFiles, shell,        clipboard,   fileDialog,
                                clock,   starter,      shellWindows, shellFolders};

    mainwindow::Form1 form1(services);
    QObject::connect(&form1, &mainwindow::Form1::Unloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    platform::SessionEnd sessionEnd;
    mainwindow::FollowSession(form1, sessionEnd);
    form1.show();
    return QApplication::exec();
}
