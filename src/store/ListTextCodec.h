#pragma once

#include <QByteArray>
#include <QString>

// The text of a list file. A list whose texts all fit the ANSI code page is written in it, byte
// for byte as the older program writes it, so that it reads the file as before; a list with a
// text that the code page can't hold is written in UTF-8 instead, which the older program still
// reads line by line (keys and separators are ASCII in both). A reader tells the two apart by
// the bytes: valid UTF-8 with a byte above 127 is UTF-8, anything else the code page. The few
// code-page texts whose bytes would pass for UTF-8 are written in UTF-8 too, so every text comes
// back as it was written.
namespace store {

enum class ListEncoding { Ansi, Utf8 };

// Every byte of the file is combined with the scramble key; these work on the scrambled bytes.
ListEncoding EncodingOfScrambled(QByteArrayView scrambled);
QString DecodeScrambled(QByteArrayView scrambled, ListEncoding encoding);
QByteArray EncodeScrambled(QStringView text);

} // namespace store
