#pragma once

#include <QByteArrayView>
#include <QString>
#include <limits>

namespace importing {

// The text of a file without a byte-order mark: Windows' ANSI code page, or UTF-8 (as
// freedesktop files are).
enum class IniText { Ansi, Utf8 };

// The buffer of the Windows call, which returns at most one character less than its size.
inline constexpr qsizetype DefaultIniBuffer = 128;
// A buffer that no value fills: the value comes back whole.
inline constexpr qsizetype WholeIniValue = std::numeric_limits<qsizetype>::max();

// One value of an INI file, read as Windows reads it: section and key names match without
// regard to case, the first section of that name is the only one searched, the first key of
// that name wins, and at most bufferSize - 1 characters come back. A missing or unreadable
// file, section or key gives the empty string.
QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     qsizetype bufferSize = DefaultIniBuffer, IniText text = IniText::Ansi);
// The same reading of a file's bytes that are at hand in memory.
QString ReadIniValueFromBytes(QByteArrayView bytes, const QString& section, const QString& key,
                              qsizetype bufferSize = DefaultIniBuffer,
                              IniText text = IniText::Ansi);

} // namespace importing
