#include "browsers/BrowserFile.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>

namespace browsers {

std::optional<QByteArray> ReadBrowserFile(const QString& path, qint64 maxSize) {
    QFile file(path);
    if (!platform::OpenRegularFile(file, maxSize))
        return std::nullopt;
    // The buffer is as big as the file is now, not as the limit: a buffer of the limit's size
    // would come in fresh pages of memory at every read, each of which costs its fault. A file
    // that grows while it is read is read on to the limit and refused there, never without end.
    const qint64 size = std::min(file.size(), maxSize);
    QByteArray bytes = file.read(size + 1);
    if (bytes.size() > size)
        bytes += file.read(maxSize + 1 - bytes.size());
    if (bytes.size() > maxSize)
        return std::nullopt;
    return bytes;
}

} // namespace browsers
