#pragma once

namespace platform {

class Clipboard;
class Program;
class Shell;

// The platform services that the windows use, handed to them in one bundle at construction.
struct Services {
    Program& program;
    Shell& shell;
    Clipboard& clipboard;
};

} // namespace platform
