#pragma once

#include "platform/Shell.h"

namespace platform {

class DesktopShell final : public Shell {
public:
    void Open(const QString& target) override;
};

} // namespace platform
