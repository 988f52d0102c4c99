#pragma once

#include <QString>

namespace platform {

// Opens an address or a file with the desktop's default handler.
class Shell {
public:
    virtual ~Shell() = default;
    // The result is not reported: the program shows no failure of the handler.
    virtual void Open(const QString& target) = 0;
};

} // namespace platform
