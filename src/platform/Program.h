#pragma once

#include <QString>

namespace platform {

// What the run time knows of the running program: where it lives and which help file its
// context help uses.
class Program {
public:
    virtual ~Program() = default;
    // The folder of the running executable, as the system spells it.
    virtual QString Folder() const = 0;
    virtual void SetHelpFile(const QString& path) = 0;
    virtual QString HelpFile() const = 0;
};

} // namespace platform
