#pragma once

namespace platform {

class Clipboard;
class Clock;
class FileDialog;
class Program;
class ProgramStarter;
class Shell;

// The platform services that the windows use, handed to them in one bundle at construction.
struct Services {
    Program& program;
    Shell& shell;
    Clipboard& clipboard;
    FileDialog& fileDialog;
    Clock& clock;
    ProgramStarter& starter;
};

} // namespace platform
