#include "platform/FormActivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

FormActivation::FormActivation(QWidget& form, std::function<void()> onActivate)
    : QObject(&form), form_(form), onActivate_(std::move(onActivate)) {
    previousFocus_ = QGuiApplication::focusWindow();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FormActivation::FocusWindowChanged);
}

void FormActivation::FocusWindowChanged(QWindow* now) {
    const bool fromOwnWindow = previousFocus_ != nullptr;
    previousFocus_ = now;
    if (now == nullptr || now != form_.windowHandle())
        return;
    if (activeBefore_ && !fromOwnWindow)
        return;
    activeBefore_ = true;
    onActivate_();
}

} // namespace platform
