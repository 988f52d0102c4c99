#include "browsers/BrowserShellWindows.h"

#include "browsers/AllBrowsers.h"

namespace browsers {

BrowserShellWindows::BrowserShellWindows(QString homeFolder) : homeFolder_(std::move(homeFolder)) {}

std::vector<platform::ShellWindow> BrowserShellWindows::Windows() const {
    std::vector<platform::ShellWindow> windows;
    for (const BrowserWindow& window : AllOpenWindows(homeFolder_)) {
        for (const QString& address : window.tabs)
            windows.push_back({window.program, address, true});
    }
    return windows;
}

} // namespace browsers
