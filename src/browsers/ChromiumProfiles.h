#pragma once

#include <QString>
#include <QStringList>

namespace browsers {

// The configuration folders of the Chromium-family browsers (Chromium, Google Chrome, Brave,
// Microsoft Edge, Vivaldi) that exist for this user: under $XDG_CONFIG_HOME when it is set, as
// the browsers themselves honour it, else under the home folder's .config; then the snap's own,
// then those of the browsers installed with Flatpak.
QStringList ChromiumBrowserFolders(const QString& homeFolder);

// The profile folders of one browser folder, the default profile first, then the others in the
// order of their numbers. Every subfolder is a candidate: one without the file asked for is
// skipped by its reader.
QStringList ChromiumProfileFolders(const QString& browserFolder);

// Whether the browser of this folder runs now: its SingletonLock link reads
// "<host name>-<process id>", the host is this one and the process lives; for a browser
// installed with Flatpak, a sandbox of its application runs.
bool ChromiumBrowserRuns(const QString& browserFolder);

} // namespace browsers
