#pragma once

#include "platform/ProgramStarter.h"

namespace platform {

class Program;
class Shell;

// Starts programs on this desktop. No HTML Help viewer exists here, so its command line shows
// the program's own help page, which is shipped beside the executable, in the default browser.
class DesktopProgramStarter final : public ProgramStarter {
public:
    DesktopProgramStarter(const Program& program, Shell& shell)
        : program_(program), shell_(shell) {}

    void Start(const QString& commandLine) override;

    static inline const QString HelpPageName = QStringLiteral("help.html");

private:
    const Program& program_;
    Shell& shell_;
};

} // namespace platform
