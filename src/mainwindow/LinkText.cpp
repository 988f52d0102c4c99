#include "mainwindow/LinkText.h"

#include <QStringList>

namespace mainwindow {

QString UrlOfBarText(const QString& text) {
    const QStringList fields = text.split(u' ');
    return fields.size() >= 2 ? fields[1] : text;
}

} // namespace mainwindow
