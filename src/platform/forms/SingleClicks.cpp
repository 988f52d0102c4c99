/*
 * Tells which left-button release ends a click on a control. Its state carries over between calls,
 * so each control needs its own instance.
 */
#include "platform/forms/SingleClicks.h"

#include <QMouseEvent>
#include <QWidget>

namespace platform {

bool SingleClicks::EndsClick(const QWidget& control, const QEvent& event) {
    if (event.type() != QEvent::MouseButtonDblClick && event.type() != QEvent::MouseButtonRelease)
        return false;
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    if (mouse.button() != Qt::LeftButton)
        return false;
    if (event.type() == QEvent::MouseButtonDblClick) {
        inDoubleClick_ = true;
        return false;
    }
    if (inDoubleClick_) {
        inDoubleClick_ = false;
        return false;
    }
    // A release outside the control's rectangle ends no click.
    return control.rect().contains(mouse.position().toPoint());
}

} // namespace platform
