#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Replaces the file at `path` with the bytes, atomically: the file that was there stays whole
// when the write fails. False then, with the reason in `error` when it is given.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same for a file that only its owner may read or write, whatever the umask and the mode of
// the file that was there.
bool WriteOwnerOnlyFile(const QString& path, const QByteArray& bytes);

} // namespace store
