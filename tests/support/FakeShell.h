#pragma once

#include "platform/Shell.h"

#include <QStringList>

namespace support {

// Records what the program asked the shell to open, the empty text included.
class FakeShell final : public platform::Shell {
public:
    void Open(const QString& target) override { opened.append(target); }

    QStringList opened;
};

} // namespace support
