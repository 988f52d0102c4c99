/*
 * Watches the application's focus window and calls the form's handler when the form's window gains
 * the focus. The first time always counts; later times count only when the window the focus left
 * passed comesBackFrom.
 */
#include "platform/forms/FormActivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

FormActivation::FormActivation(QWidget& form, std::function<void()> onActivate,
                               WindowTest comesBackFrom)
    : QObject(&form), form_(form), onActivate_(std::move(onActivate)),
      comesBackFrom_(std::move(comesBackFrom)) {
    if (const QWindow* focus = QGuiApplication::focusWindow())
        lastFocusCounts_ = comesBackFrom_(*focus);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FormActivation::FocusWindowChanged);
}

void FormActivation::FocusWindowChanged(QWindow* now) {
    // Read before it is overwritten, because it describes the window that the focus is leaving.
    const bool fromCountedWindow = lastFocusCounts_;
    lastFocusCounts_ = now != nullptr && comesBackFrom_(*now);
    if (now == nullptr || now != form_.windowHandle())
        return;
    if (activeBefore_ && !fromCountedWindow)
        return;
    activeBefore_ = true;
    onActivate_();
}

} // namespace platform
