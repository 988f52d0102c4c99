#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace platform {

// Windows that were unloaded and wait to be deleted. A window shown with no owner window is no
// child of the main window, so nothing else deletes one that is still waiting when the program
// ends; this keeper deletes it then.
class UnloadedWindows {
public:
    UnloadedWindows() = default;
    ~UnloadedWindows();
    UnloadedWindows(const UnloadedWindows&) = delete;
    UnloadedWindows& operator=(const UnloadedWindows&) = delete;

    // Hides the window and deletes it once the event loop has it again, since the window may be
    // unloaded from one of its own handlers.
    void Unload(QWidget& window);

private:
    std::vector<QPointer<QWidget>> waiting_;
};

} // namespace platform
