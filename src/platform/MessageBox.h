#pragma once

#include <QString>

namespace platform {

// Tells the user of a command that failed, and why, in a box that waits for OK.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void ShowFailure(const QString& text) = 0;
};

} // namespace platform
