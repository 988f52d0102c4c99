#pragma once

#include <QString>
#include <optional>

namespace browsers {

// A browser installed with Flatpak keeps its files in ~/.var/app/<application id>/ and runs in
// a sandbox of its own, whose process ids mean nothing outside of it: the process id in its
// lock names some other process here, or none. Flatpak records each running sandbox in
// $XDG_RUNTIME_DIR/.flatpak/<instance>/, where "info" names the application and "pid" holds
// the sandbox's process id as this system sees it.

// The application id of a path inside ~/.var/app/<id>/, or nothing for any other path.
std::optional<QString> FlatpakAppOfPath(const QString& path);

// Whether a sandbox of the application runs now.
bool FlatpakAppRuns(const QString& appId);

} // namespace browsers
