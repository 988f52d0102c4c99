#include "platform/forms/UnloadedWindows.h"

#include <algorithm>

namespace platform {

UnloadedWindows::~UnloadedWindows() {
    for (const QPointer<QWidget>& window : waiting_)
        delete window.data();
}

void UnloadedWindows::Unload(QWidget& window) {
    std::erase_if(waiting_, [](const QPointer<QWidget>& deleted) { return deleted.isNull(); });
    waiting_.emplace_back(&window);
    window.hide();
    window.deleteLater();
}

} // namespace platform
