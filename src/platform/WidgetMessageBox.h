#pragma once

#include "platform/MessageBox.h"

class QWidget;

namespace platform {

// The message box as the toolkit's own widget box.
class WidgetMessageBox final : public MessageBox {
public:
    explicit WidgetMessageBox(QWidget* parent = nullptr) : parent_(parent) {}

    void ShowFailure(const QString& text) override;

private:
    QWidget* parent_;
};

} // namespace platform
