#include "mainwindow/UrlBar.h"

#include <QMouseEvent>

namespace mainwindow {

UrlBar::UrlBar(QWidget* parent) : QLineEdit(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 192));
    setPalette(palette);
}

void UrlBar::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

} // namespace mainwindow
