#pragma once

#include <QString>

namespace platform {

// The one path of the file that `path` leads to, whichever way leads there: relative to the
// working folder, with every symbolic link followed, also one whose target is not made yet, and
// "." and ".." taken out. Of a file that does not exist, the real path of the folder that holds
// it and the file's name.
QString ResolvedPath(const QString& path);

} // namespace platform
