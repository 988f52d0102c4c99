#include "browsers/BrowserFile.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <sys/stat.h>

namespace browsers {

bool IsRegularFile(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<QByteArray> ReadBrowserFile(const QString& path, qint64 maxSize) {
    QFile file(path);
    if (!platform::OpenRegularFile(file, maxSize))
        return std::nullopt;
    // A file that grows while it is read is cut at the limit and refused, never read without end.
    QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize)
        return std::nullopt;
    return bytes;
}

} // namespace browsers
