#pragma once

namespace platform {

class Clipboard;
class Clock;
class FileDialog;
class MessageBox;
class Program;
class ProgramFolderFiles;
class ProgramStarter;
class Shell;
class ShellFolders;
class ShellWindows;

// The platform services that the windows use, handed to them in one bundle at construction.
struct Services {
    Program& program;
    const ProgramFolderFiles& programFiles;
    Shell& shell;
    Clipboard& clipboard;
    FileDialog& fileDialog;
    MessageBox& messageBox;
    Clock& clock;
    ProgramStarter& starter;
    const ShellWindows& shellWindows;
    const ShellFolders& shellFolders;
};

} // namespace platform
