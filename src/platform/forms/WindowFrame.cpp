#include "platform/forms/WindowFrame.h"

#include <QApplication>
#include <QWidget>

namespace platform {
namespace {

QMargins OwnFrame(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

QMargins FrameMargins(const QWidget& window) {
    const QMargins own = OwnFrame(window);
    if (!own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible())
            continue;
        const QMargins framed = OwnFrame(*other);
        if (!framed.isNull())
            return framed;
    }
    return {};
}

} // namespace platform
