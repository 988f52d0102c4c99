#pragma once

#include "platform/Clipboard.h"

namespace platform {

class SystemClipboard final : public Clipboard {
public:
    void Clear() override;
    void SetText(const QString& text) override;
};

} // namespace platform
