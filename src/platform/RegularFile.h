#pragma once

#include <QString>
#include <QtGlobal>

class QFile;

namespace platform {

// Whether a link at the path itself is followed to its target, or refused: a file that another
// program set down beside ours may be a link to somebody's private file.
enum class Links { Follow, Refuse };

// Opens the file at file.fileName() for reading when it is, after its links, a regular file of
// at most maxSize bytes. A pipe, a socket or a device is never read: opening a pipe waits for a
// writer, and a device such as /dev/zero never ends. Why it was not opened goes to `error` when
// it is given.
bool OpenRegularFile(QFile& file, qint64 maxSize, Links links = Links::Follow,
                     QString* error = nullptr);

} // namespace platform
