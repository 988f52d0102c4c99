#pragma once

#include <QString>

// The names under which the desktops find the program's search on the session bus. They follow
// the program's application id, org.example.tarnwick, and are the ones that the installed
// plugin files and the activation file name.
namespace desktopsearch {

inline const QString BusName = QStringLiteral("org.example.tarnwick.Search");
inline const QString KRunnerPath = QStringLiteral("/org/example/tarnwick/krunner");
inline const QString GnomeSearchPath = QStringLiteral("/org/example/tarnwick/SearchProvider");
// The program's icon in the desktop's icon theme, as the desktop entry names it.
inline const QString ProgramIcon = QStringLiteral("tarnwick");

} // namespace desktopsearch
