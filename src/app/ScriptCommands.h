#pragma once

#include <QString>

class QTextStream;

namespace platform {
class ProgramFolderFiles;
}

// The commands that scripts run without a window: each prints one line of what it did, says on
// the error stream what went wrong, and gives the program's exit code. A file that can't be read
// or written changes nothing, and the message gives the file's own reason.
namespace app {

// Where the list is read from and written to: the same file for a list given on the command
// line, and for the program's own list the places that the window uses.
struct ListLocation {
    QString read;
    QString write;
};
ListLocation ListLocationFor(const QString& listFile, const platform::ProgramFolderFiles& files,
                             const QString& programFolder);

// Writes the list as a bookmarks HTML file, or as a list file when the name ends in .dat.
int ExportList(const ListLocation& list, const QString& file, QTextStream& out, QTextStream& err);

// Adds the groups of a bookmarks HTML file (or of a list file, for a name ending in .dat) after
// the list's own, merging a group of the same name.
int ImportIntoList(const ListLocation& list, const QString& file, QTextStream& out,
                   QTextStream& err);

} // namespace app
