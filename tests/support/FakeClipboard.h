#pragma once

#include "platform/Clipboard.h"

#include <QStringList>

namespace support {

// A clipboard whose text and history a test can read.
class FakeClipboard final : public platform::Clipboard {
public:
    void Clear() override {
        text.clear();
        calls.append(QStringLiteral("clear"));
    }
    void SetText(const QString& newText) override {
        text = newText;
        calls.append(QStringLiteral("set ") + newText);
    }

    QString text;
    QStringList calls;
};

} // namespace support
