#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Replaces the file at `path` with the bytes, atomically: the file that was there stays whole
// when the write fails. False then, with the reason in `error` when it is given.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace store
