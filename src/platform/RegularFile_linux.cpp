#include "platform/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString SizeText(qint64 bytes) {
    constexpr qint64 Megabyte = 1024 * 1024;
    return bytes >= Megabyte ? QStringLiteral("%1 MB").arg(bytes / Megabyte)
                             : QStringLiteral("%1 bytes").arg(bytes);
}

bool Refused(QString* error, const QString& why) {
    if (error != nullptr)
        *error = why;
    return false;
}

} // namespace

bool OpenRegularFile(QFile& file, qint64 maxSize, Links links, QString* error) {
    // Without O_NONBLOCK the opening of a pipe would wait before its kind could be looked at.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int handle = ::open(QFile::encodeName(file.fileName()).constData(), flags);
    if (handle < 0) {
        return Refused(error, errno == ELOOP && links == Links::Refuse
                                  ? QStringLiteral("it is a link")
                                  : QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The kind is asked of what was opened, so a file swapped in after a check can't slip by.
    struct stat status = {};
    QString why;
    if (fstat(handle, &status) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(status.st_mode))
        why = QStringLiteral("it is not a regular file");
    else if (status.st_size > maxSize)
        why = QStringLiteral("it is larger than ") + SizeText(maxSize);
    else if (file.open(handle, QIODevice::ReadOnly | QIODevice::Unbuffered,
                       QFileDevice::AutoCloseHandle))
        return true;
    else
        why = file.errorString();
    ::close(handle);
    return Refused(error, why);
}

} // namespace platform
