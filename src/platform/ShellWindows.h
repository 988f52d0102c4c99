#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace platform {

// One window of the shell's list of open windows: the full path of the program that hosts it
// and the address that it shows. A window may leave either unanswered.
struct ShellWindow {
    std::optional<QString> fullName;
    std::optional<QString> locationUrl;
};

// The shell's list of the windows that are open at this moment.
class ShellWindows {
public:
    virtual ~ShellWindows() = default;
    virtual std::vector<ShellWindow> Windows() const = 0;
};

// Where no browser reports its windows to the shell, as on Linux, the list is empty.
class NoShellWindows final : public ShellWindows {
public:
    std::vector<ShellWindow> Windows() const override { return {}; }
};

} // namespace platform
