#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QWindow;

namespace platform {

// A form's Activate event: raised when the form first becomes active, and each time it becomes
// active again straight from a window of this program that comesBackFrom accepts (by default
// any). Coming back from another program does not raise it.
class FormActivation final : public QObject {
public:
    using WindowTest = std::function<bool(const QWindow&)>;

    FormActivation(
        QWidget& form, std::function<void()> onActivate,
        WindowTest comesBackFrom = [](const QWindow&) { return true; });

private:
    void FocusWindowChanged(QWindow* now);

    QWidget& form_;
    std::function<void()> onActivate_;
    WindowTest comesBackFrom_;
    // Asked while the window had the focus: a window that closes is gone by the time the focus
    // has moved on.
    bool lastFocusCounts_ = false;
    bool activeBefore_ = false;
};

} // namespace platform
