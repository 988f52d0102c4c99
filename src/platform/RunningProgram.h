#pragma once

#include "platform/Program.h"

namespace platform {

class RunningProgram final : public Program {
public:
    QString Folder() const override;
    void SetHelpFile(const QString& path) override;
    QString HelpFile() const override;

private:
    QString helpFile_;
};

} // namespace platform
