#pragma once

#include <QByteArrayView>
#include <QString>

namespace importing {

// One value of an INI file, read as Windows reads it: section and key names match without
// regard to case, the first section of that name is the only one searched, the first key of
// that name wins, and at most 127 characters come back. A missing or unreadable file, section
// or key gives the empty string.
QString ReadIniValue(const QString& path, const QString& section, const QString& key);
// The same reading of a file's bytes that are at hand in memory.
QString ReadIniValueFromBytes(QByteArrayView bytes, const QString& section, const QString& key);

} // namespace importing
