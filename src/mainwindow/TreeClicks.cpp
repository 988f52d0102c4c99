#include "mainwindow/TreeClicks.h"

#include "common/Module1.h"
#include "store/BookmarkNode.h"

namespace mainwindow {

int ButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) +
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) +
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

void RecordTreeMouseDown(int button, int shift) {
    if (button == 2)
        Module1::RightButtonDown = true;
    if (shift == 2)
        Module1::CtrlDown = true;
}

std::optional<QString> TextOpenedByNodeClick(const store::BookmarkNode* selected) {
    if (Module1::RightButtonDown || Module1::CtrlDown || selected == nullptr)
        return std::nullopt;
    if (!selected->Text().contains(u' '))
        return std::nullopt;
    return selected->Text();
}

void ClearTreeClickFlags() {
    Module1::RightButtonDown = false;
    Module1::CtrlDown = false;
}

} // namespace mainwindow
