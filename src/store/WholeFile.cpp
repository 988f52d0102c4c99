#include "store/WholeFile.h"

#include <QSaveFile>

#include <cerrno>
#include <optional>

namespace store {
namespace {

bool Write(const QString& path, const QByteArray& bytes,
           std::optional<QFileDevice::Permissions> permissions, QString* error) {
    QSaveFile file(path);
    // A disk that fills up within the last buffer's write takes part of it without a word from
    // the toolkit, which would then put the cut file in the list's place: the size tells.
    errno = 0;
    const bool opened = file.open(QIODevice::WriteOnly);
    // Before the first byte, so that no one else ever reads any. A file system that keeps no
    // modes refuses it, and says itself who may read there.
    if (opened && permissions)
        file.setPermissions(*permissions);
    if (!opened || file.write(bytes) != bytes.size() || !file.flush()) {
        // The toolkit says no more than "Unknown error" for a write that stopped part way.
        const bool full = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
        if (error != nullptr)
            *error = full ? QStringLiteral("the disk is full") : file.errorString();
        return false;
    }
    if (file.size() != bytes.size()) {
        if (error != nullptr)
            *error = QStringLiteral("the disk is full");
        return false;
    }
    if (file.commit())
        return true;
    if (error != nullptr)
        *error = file.errorString();
    return false;
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    return Write(path, bytes, std::nullopt, error);
}

bool WriteOwnerOnlyFile(const QString& path, const QByteArray& bytes) {
    return Write(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, nullptr);
}

} // namespace store
