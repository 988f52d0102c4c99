#pragma once

#include <QString>

namespace platform {

// The system clipboard, for plain text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    virtual void SetText(const QString& text) = 0;
};

} // namespace platform
