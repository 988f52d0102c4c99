#pragma once

#include <QtGlobal>

class QFile;

namespace platform {

// Opens the file at file.fileName() for reading when it is, after its links, a regular file of
// at most maxSize bytes. A pipe, a socket or a device is never read: opening a pipe waits for a
// writer, and a device such as /dev/zero never ends.
bool OpenRegularFile(QFile& file, qint64 maxSize);

} // namespace platform
