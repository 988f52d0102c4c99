#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The system's ANSI code page, Windows-1252. Every byte value decodes to one character, so a
// file's bytes survive reading and writing; a character that the code page can't hold is
// written as "?".
QByteArray ToAnsi(QStringView text);
// True when every character of the text has a byte of its own in the code page.
bool FitsAnsi(QStringView text);
// Each byte is first combined by exclusive-or with `mask`, so that bytes scrambled with a key
// byte decode without a copy of their plain bytes.
QString FromAnsi(QByteArrayView bytes, char mask = 0);

} // namespace platform
