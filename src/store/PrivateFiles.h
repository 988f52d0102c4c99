#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// What the program keeps about a list in the user's data folder (its backups, the versions it
// wrote) may be as private as the list itself: the folders are the user's alone (0700), the
// files too (0600).
bool MakePrivateFolder(const QString& path);
// Replaces the file atomically, as WriteWholeFile does, and leaves it readable by the user
// alone; false, with the reason in `error` when it is given, when it was not written.
bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace store
