#pragma once

#include <QString>

namespace platform {

// Starts a program from a command line, in a normal window that gets the focus.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual void Start(const QString& commandLine) = 0;
};

} // namespace platform
