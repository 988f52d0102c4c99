#pragma once

#include <QString>
#include <QStringList>

namespace browsers {

// The folders where the Firefox family keeps its profiles.ini: the configuration folder
// (configHome/mozilla/firefox, where current releases keep it), the older ~/.mozilla/firefox,
// the snap's and the flatpak's, then those of the browsers built from Firefox: LibreWolf, Zen,
// Floorp and Waterfox, each also from Flathub. Whether each exists is not asked here.
QStringList FirefoxProfileRoots(const QString& homeFolder, const QString& configHome);

// The profile folders that a profiles.ini lists, in its order, as absolute paths. A path is taken
// relative to the root only when the profile says IsRelative=1, as the browser itself reads it.
QStringList ProfilesOfIni(const QByteArray& profilesIni, const QString& root);

// Every existing profile folder of every root, each once, also when two roots lead to it.
QStringList FirefoxProfiles(const QString& homeFolder);

// Whether a running browser holds the profile: its "lock" link reads "<address>:+<pid>" and that
// process lives (for a profile of a browser installed with Flatpak: a sandbox of its application
// runs). A lock left behind by a browser that was killed names a process that is gone.
bool ProfileInUse(const QString& profileFolder);

} // namespace browsers
