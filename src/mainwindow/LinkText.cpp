#include "mainwindow/LinkText.h"

#include "store/BookmarkText.h"

namespace mainwindow {

QString UrlOfBarText(const QString& text) {
    return text.contains(u' ') ? store::AddressOf(text).toString() : text;
}

} // namespace mainwindow
