#include "app/ChosenListFile.h"
#include "app/CommandLine.h"
#include "app/ScriptCommands.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SessionFollowing.h"
#include "platform/BrowserShellWindows.h"
#include "platform/Clock.h"
#include "platform/DesktopProgramStarter.h"
#include "platform/DesktopShell.h"
#include "platform/HomeShellFolders.h"
#include "platform/LocalSingleProgram.h"
#include "platform/ProgramFolderFiles.h"
#include "platform/ProgramFont.h"
#include "platform/RunningProgram.h"
#include "platform/Services.h"
#include "platform/SessionEnd.h"
#include "platform/SystemClipboard.h"
#include "platform/WidgetFileDialog.h"
#include "platform/WindowSystem.h"
#include "store/ListFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>

#include <cstdio>

namespace {

QStringList ArgumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

// The list file that one program at a time keeps, whether the program's own or one named on
// the command line.
QString ListToClaim(const app::CommandLine& commandLine) {
    return commandLine.listFile.isEmpty()
               ? store::ListFilePath(platform::RunningProgram().Folder() + u'/')
               : QFileInfo(commandLine.listFile).absoluteFilePath();
}

// The commands that end without showing a window need no display, so that scripts can run them
// anywhere.
int RunWithoutWindow(int argc, char* argv[], const app::CommandLine& commandLine) {
    QCoreApplication core(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!commandLine.error.isEmpty()) {
        err << QStringLiteral("tarnwick: %1\n").arg(commandLine.error);
        return 2;
    }
    platform::PerUserProgramFolderFiles programFiles;
    const app::ListLocation list = app::ListLocationFor(commandLine.listFile, programFiles,
                                                        platform::RunningProgram().Folder());
    switch (commandLine.action) {
    case app::CommandLine::Action::Help:
        out << app::HelpText();
        return 0;
    case app::CommandLine::Action::Version:
        out << app::VersionText();
        return 0;
    case app::CommandLine::Action::Export:
        return app::ExportList(list, commandLine.file, out, err);
    case app::CommandLine::Action::Import: {
        // A running program keeps the list and would write its own tree over the import.
        platform::LocalSingleProgram singleProgram;
        if (!singleProgram.Claim(ListToClaim(commandLine))) {
            err << QStringLiteral("tarnwick: the list is open in a running Tarnwick; close it "
                                  "and import again\n");
            return 1;
        }
        return app::ImportIntoList(list, commandLine.file, out, err);
    }
    case app::CommandLine::Action::ShowWindow:
        break;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const app::CommandLine firstLook = app::ParseCommandLine(ArgumentsOf(argc, argv));
    if (firstLook.action != app::CommandLine::Action::ShowWindow)
        return RunWithoutWindow(argc, argv, firstLook);
    platform::ApplicationArguments arguments(argc, argv);
    QApplication app(arguments.Count(), arguments.Values());
    // The toolkit has taken its own options (-platform, -display, ...) out by now; what is left
    // must be ours.
    const app::CommandLine commandLine = app::ParseCommandLine(QApplication::arguments());
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "tarnwick: %s\n", qPrintable(commandLine.error));
        return 2;
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwick-64.png")));
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
    platform::UseProgramFont();

    platform::RunningProgram program;
    // A second program on the same list would write its own tree over the first one's.
    platform::LocalSingleProgram singleProgram;
    if (!singleProgram.Claim(ListToClaim(commandLine)))
        return 0;
    platform::DesktopShell shell;
    platform::SystemClipboard clipboard;
    platform::WidgetFileDialog fileDialog;
    platform::SystemClock clock;
    platform::DesktopProgramStarter starter(program, shell);
    platform::BrowserShellWindows shellWindows;
    platform::HomeShellFolders shellFolders;
    platform::PerUserProgramFolderFiles ownListFile;
    app::ChosenListFile chosenListFile(commandLine.listFile);
    const platform::ProgramFolderFiles& programFiles =
        commandLine.listFile.isEmpty()
            ? static_cast<const platform::ProgramFolderFiles&>(ownListFile)
            : chosenListFile;
    platform::Services services{program, programFiles, shell,        clipboard,   fileDialog,
                                clock,   starter,      shellWindows, shellFolders};

    mainwindow::Form1 form1(services);
    QObject::connect(&form1, &mainwindow::Form1::Unloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&singleProgram, &platform::SingleProgram::ShowRequested, &form1,
                     &mainwindow::Form1::ComeToFront);
    platform::SessionEnd sessionEnd;
    mainwindow::FollowSession(form1, sessionEnd);
    form1.show();
    return QApplication::exec();
}
