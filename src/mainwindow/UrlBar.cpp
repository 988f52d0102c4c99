#include "mainwindow/UrlBar.h"

namespace mainwindow {

UrlBar::UrlBar(QWidget* parent) : QLineEdit(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 192));
    setPalette(palette);
}

bool UrlBar::event(QEvent* event) {
    const bool handled = QLineEdit::event(event);
    if (clicks_.EndsClick(*this, *event))
        emit Clicked();
    return handled;
}

} // namespace mainwindow
