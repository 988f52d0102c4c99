#include "platform/RegularFile.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool OpenRegularFile(QFile& file, qint64 maxSize) {
    // Without O_NONBLOCK the opening of a pipe would wait before its kind could be looked at.
    const int handle =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return false;
    // The kind is asked of what was opened, so a file swapped in after a check can't slip by.
    struct stat status = {};
    const bool regular =
        fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maxSize;
    if (regular && file.open(handle, QIODevice::ReadOnly | QIODevice::Unbuffered,
                             QFileDevice::AutoCloseHandle))
        return true;
    ::close(handle);
    return false;
}

} // namespace platform
