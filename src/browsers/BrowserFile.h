#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace browsers {

// The bytes of a regular file of at most maxSize bytes. Anything else gives nothing: a missing
// or unreadable file, a bigger one, and a pipe or device, whose opening could block.
std::optional<QByteArray> ReadBrowserFile(const QString& path, qint64 maxSize);

} // namespace browsers
