#pragma once

#include <QString>
#include <QStringView>

// The rules of a bookmark's text. A group's text is its name; a URL node's text is its website
// name, a space and its address. Names hold no spaces, and no text holds a line break.
namespace store {

// The first space-separated field: the whole text when it holds no space.
QStringView WebsiteNameOf(QStringView urlText);
// The second space-separated field: what a click opens. Empty when the text holds no space, and
// when two spaces follow the name.
QStringView AddressOf(QStringView urlText);
// Everything after the first space: the address with whatever followed it. Empty when the text
// holds no space.
QStringView AfterWebsiteName(QStringView urlText);

// A URL node's text: the website name, a space and the address, as they are given.
QString UrlText(QStringView websiteName, QStringView address);

// Removes the space characters (and only them) at both ends. A string that has none there is
// given back shared, without a copy.
QString TrimSpaces(QStringView text);
QString TrimSpaces(const QString& text);

// Every space character goes, wherever it stands: what a name keeps of what was typed.
QString WithoutSpaces(QString text);
// The spaces at the text's end go; the ones at its start belong to an empty website name and
// stay. A list file's lines are read without the spaces at their ends, so a text that ended in
// one would not be the same at the next start.
QString WithoutTrailingSpaces(QString text);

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
