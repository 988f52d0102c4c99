#pragma once

#include <QString>
#include <optional>

// The small part of HTML that a bookmarks file uses: character references in text and in
// attribute values, and the attributes of a start tag.
namespace store {

// Replaces the character references (&amp; &lt; &#38; &#x26; ...) by their characters. A
// reference that is not complete or not known stays as it stands, as browsers keep it.
QString DecodeCharacterReferences(QStringView text);

// The text with every run of HTML white space made one space, and none at the ends.
QString CollapseWhiteSpace(QStringView text);

// Appends the text, made safe inside an element or a double-quoted attribute value.
void AppendEscapedHtml(QString& to, QStringView text);

// The value of the named attribute (compared without case) among a tag's attributes, its
// character references decoded. An attribute without a value gives the empty string; one that
// is not there gives nothing.
std::optional<QString> AttributeValue(QStringView attributes, QStringView name);

} // namespace store
