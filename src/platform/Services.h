#pragma once

namespace platform {

class Program;
class Shell;

// The platform services that the windows use, handed to them in one bundle at construction.
struct Services {
    Program& program;
    Shell& shell;
};

} // namespace platform
