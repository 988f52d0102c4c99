#include "platform/FormActivation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

FormActivation::FormActivation(QWidget& form, std::function<void()> onActivate)
    : QObject(&form), form_(form), onActivate_(std::move(onActivate)) {
    previousFocus_ = QGuiApplication::focusWindow();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FormActivation::FocusWindowChanged);
    form.installEventFilter(this);
}

bool FormActivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_ && event->type() == QEvent::Hide)
        activeSinceShown_ = false;
    return false;
}

void FormActivation::FocusWindowChanged(QWindow* now) {
    const bool fromOwnWindow = previousFocus_ != nullptr;
    previousFocus_ = now;
    if (now == nullptr || now != form_.windowHandle())
        return;
    if (activeSinceShown_ && !fromOwnWindow)
        return;
    activeSinceShown_ = true;
    onActivate_();
}

} // namespace platform
