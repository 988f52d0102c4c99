#pragma once

#include <QString>

namespace store {

// The text without the characters that are not text: control characters (CR, LF, NUL, tab and
// the rest) and the Unicode line and paragraph separators. The list file keeps a node on one
// line, and a line break in a text would end it there and lose every line after it at the next
// start. The separator of a list line's fields goes too, or the text would be cut there at the
// next start. They are dropped rather than made spaces, as a space is the field separator of a
// URL node's text: a line break turned into a space would move the URL out of its field. A text
// that holds none is given back shared, without a copy.
QString OneLineText(const QString& text);
// Whether the text holds none of those: OneLineText gives it back as it is.
bool FitsOneLine(QStringView text);

} // namespace store
