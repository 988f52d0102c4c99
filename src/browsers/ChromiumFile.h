#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace browsers {

// The whole content of a regular file of a browser's profile, read without writing, locking or
// creating anything. Nothing comes back for a missing file, a folder, a pipe or a device (whose
// reading could block), or a file larger than `limit` bytes.
std::optional<QByteArray> ReadChromiumFile(const QString& path, qint64 limit);

} // namespace browsers
