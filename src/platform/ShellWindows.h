#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace platform {

// One window of the shell's list of open windows: the full path of the program that hosts it
// and the address that it shows. A window may leave either unanswered.
//
// A window is a web browser's when the shell marks it so (webBrowser), as the Linux list marks
// every tab that it read from a running browser's session, or when its host path names
// Internet Explorer (IEXPLORE.EXE, in any case), the test of the shells that mark nothing. A
// file manager's window is never marked.
struct ShellWindow {
    std::optional<QString> fullName;
    std::optional<QString> locationUrl;
    bool webBrowser = false;
};

// The shell's list of the windows that are open at this moment.
class ShellWindows {
public:
    virtual ~ShellWindows() = default;
    virtual std::vector<ShellWindow> Windows() const = 0;
};

} // namespace platform
