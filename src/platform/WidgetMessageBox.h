#pragma once

#include "platform/MessageBox.h"

class QWidget;

namespace platform {

// The message box as the toolkit's own widget box.
class WidgetMessageBox final : public MessageBox {
public:
    explicit WidgetMessageBox(QWidget* parent = nullptr) : parent_(parent) {}

    void ShowFailure(const QString& text) override;
    void ShowNote(const QString& text) override;
    bool Confirm(const QString& text, const QString& doText, const QString& keepText) override;

private:
    QWidget* parent_;
};

} // namespace platform
