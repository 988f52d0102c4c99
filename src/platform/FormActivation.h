#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QWindow;

namespace platform {

// A form's Activate event: raised when the form first becomes active, and each time it becomes
// active again after another window of this program had the focus. Coming back from another
// program does not raise it.
class FormActivation final : public QObject {
public:
    FormActivation(QWidget& form, std::function<void()> onActivate);

private:
    void FocusWindowChanged(QWindow* now);

    QWidget& form_;
    std::function<void()> onActivate_;
    QWindow* previousFocus_ = nullptr;
    bool activeBefore_ = false;
};

} // namespace platform
