#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The system's ANSI code page, Windows-1252. Every byte value decodes to one character, so a
// file's bytes survive reading and writing. A text with a character that the code page can't
// hold gives no bytes, so that its writer can take an encoding that holds it instead.
std::optional<QByteArray> ToAnsi(QStringView text, char mask = 0);
// Each byte is combined by exclusive-or with `mask` (after encoding, before decoding), so that
// bytes scrambled with a key byte are made and read without a copy of their plain bytes.
QString FromAnsi(QByteArrayView bytes, char mask = 0);

} // namespace platform
