#include "mainwindow/Form1.h"
#include "platform/Clock.h"
#include "platform/DesktopProgramStarter.h"
#include "platform/DesktopShell.h"
#include "platform/HomeShellFolders.h"
#include "platform/LocalSingleProgram.h"
#include "platform/ProgramFolderFiles.h"
#include "platform/RunningProgram.h"
#include "platform/Services.h"
#include "platform/SessionEnd.h"
#include "platform/ShellWindows.h"
#include "platform/SystemClipboard.h"
#include "platform/WidgetFileDialog.h"
#include "store/ListFile.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwick-256.png")));
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
    // The windows' places and sizes are laid out for an 8-point font.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

    platform::RunningProgram program;
    // A second program on the same list would write its own tree over the first one's.
    platform::LocalSingleProgram singleProgram;
    if (!singleProgram.Claim(store::ListFilePath(program.Folder() + u'/')))
        return 0;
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
    QObject::connect(&singleProgram, &platform::SingleProgram::ShowRequested, &form1,
                     &mainwindow::Form1::ComeToFront);
    platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEnd::Ending, &form1, &QWidget::close);
    form1.show();
    return QApplication::exec();
}
