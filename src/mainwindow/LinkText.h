#pragma once

#include <QString>

namespace mainwindow {

// The address that a URL bar text names: its second space-separated field when it has two or
// more (a website name, a space and the URL), otherwise the whole text.
QString UrlOfBarText(const QString& text);

} // namespace mainwindow
