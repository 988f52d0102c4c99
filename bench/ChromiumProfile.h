#pragma once

#include <QString>

#include <optional>

namespace bench {

// The files of a Chromium profile as the benchmarks write it.
struct ChromiumProfileFiles {
    QString bookmarks;
    QString session;
};

constexpr int ChromiumBookmarkCount = 5000;
constexpr int ChromiumTabsPerWindow = 30;

// Writes a running Chromium's "Default" profile under the home folder: 5,000 bookmarks in nested
// folders, and a session of that many windows of 30 tabs, each tab with its back history. The
// browser's lock names this process, so that the browser counts as running. Nothing when a file
// could not be written.
std::optional<ChromiumProfileFiles> WriteChromiumProfile(const QString& homeFolder, int windows);

} // namespace bench
