#include "mainwindow/DropDownPicture.h"

#include <QPainter>

namespace mainwindow {
namespace {

// A raised light-grey button face: white upper and left edges, grey and black lower and right
// edges, and a small black triangle pointing down in its middle.
QPixmap DropDownButtonBitmap() {
    constexpr int width = 19;
    constexpr int height = 15;
    QPixmap bitmap(width, height);
    bitmap.fill(QColor(192, 192, 192));
    QPainter painter(&bitmap);
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, width - 2, 0);
    painter.drawLine(0, 0, 0, height - 2);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(1, height - 2, width - 2, height - 2);
    painter.drawLine(width - 2, 1, width - 2, height - 2);
    painter.setPen(Qt::black);
    painter.drawLine(0, height - 1, width - 1, height - 1);
    painter.drawLine(width - 1, 0, width - 1, height - 1);
    const int middle = width / 2;
    for (int row = 0; row < 4; ++row)
        painter.drawLine(middle - 3 + row, 5 + row, middle + 3 - row, 5 + row);
    return bitmap;
}

} // namespace

DropDownPicture::DropDownPicture(QWidget* parent)
    : QWidget(parent), bitmap_(DropDownButtonBitmap()) {
    setCursor(Qt::ArrowCursor);
}

void DropDownPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.drawPixmap(0, 0, bitmap_);
}

bool DropDownPicture::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (clicks_.EndsClick(*this, *event))
        emit Clicked();
    return handled;
}

} // namespace mainwindow
