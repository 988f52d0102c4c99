#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace app {

// What the program was asked to do on its command line.
struct CommandLine {
    enum class Action { ShowWindow, Export, Import, Help, Version, SearchService };
    Action action = Action::ShowWindow;
    // The file of --export or --import, as an absolute path.
    QString file;
    // The list of --list, as an absolute path; empty for the program's own list.
    QString listFile;
    // The text of --find: the window comes up with the find started and this typed. Nothing
    // without --find.
    std::optional<QString> find;
    // The command's name, as the user calls it: the file name of the program's path.
    QString command;
    // What is wrong with the arguments, for the user; empty when nothing is.
    QString error;
};

// Reads the arguments, the program's own path first. Needs no application object, so that every
// argument is answered before any window is made, also where there is no display. The toolkit's
// own options (-platform, -display, -style, ...) are passed over: the application takes them.
CommandLine ParseCommandLine(const QStringList& arguments);

// One line of how to call the command, ending in a line break.
QString UsageLine(const QString& command);
QString HelpText(const QString& command);
QString VersionText();

} // namespace app
