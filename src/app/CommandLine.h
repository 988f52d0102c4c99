#pragma once

#include <QString>
#include <QStringList>

namespace app {

// What the program was asked to do on its command line.
struct CommandLine {
    enum class Action { ShowWindow, Export, Import, Help, Version };
    Action action = Action::ShowWindow;
    // The file of --export or --import, as an absolute path.
    QString file;
    // The list of --list, as an absolute path; empty for the program's own list.
    QString listFile;
    // What is wrong with the arguments, for the user; empty when nothing is.
    QString error;
};

// Reads the arguments, the program's own path first. Needs no application object, so that the
// commands that need no display are known before any is made.
CommandLine ParseCommandLine(const QStringList& arguments);

QString HelpText();
QString VersionText();

} // namespace app
