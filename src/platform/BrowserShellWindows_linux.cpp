#include "platform/BrowserShellWindows.h"

#include "browsers/AllBrowsers.h"

namespace platform {

BrowserShellWindows::BrowserShellWindows(QString homeFolder) : homeFolder_(std::move(homeFolder)) {}

std::vector<ShellWindow> BrowserShellWindows::Windows() const {
    std::vector<ShellWindow> windows;
    for (const browsers::BrowserWindow& window : browsers::AllOpenWindows(homeFolder_)) {
        for (const QString& address : window.tabs)
            windows.push_back({window.program, address, true});
    }
    return windows;
}

} // namespace platform
