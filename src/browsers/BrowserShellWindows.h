#pragma once

#include "platform/ShellWindows.h"

#include <QDir>

namespace browsers {

// The open windows of a Linux desktop's web browsers: every tab of every running browser, read
// from the browser's own session files, as one window marked as a web browser's, with the
// browser family's program as its host and the address that the tab shows.
class BrowserShellWindows final : public platform::ShellWindows {
public:
    explicit BrowserShellWindows(QString homeFolder = QDir::homePath());

    std::vector<platform::ShellWindow> Windows() const override;

private:
    QString homeFolder_;
};

} // namespace browsers
