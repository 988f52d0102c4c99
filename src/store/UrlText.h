#pragma once

#include <QStringView>

namespace store {

// A URL node's text is its website name, a space and its address; what a click opens is the
// second space-separated field.
QStringView WebsiteNameOf(QStringView urlText);
// Empty when the text holds no space.
QStringView AddressOf(QStringView urlText);

} // namespace store
