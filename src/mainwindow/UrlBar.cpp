#include "mainwindow/UrlBar.h"

#include <QDropEvent>
#include <QMimeData>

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

void UrlBar::dragEnterEvent(QDragEnterEvent* event) {
    if (editing::LinkOf(*event->mimeData()))
        event->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(event);
}

void UrlBar::dragMoveEvent(QDragMoveEvent* event) {
    if (editing::LinkOf(*event->mimeData()))
        event->acceptProposedAction();
    else
        QLineEdit::dragMoveEvent(event);
}

void UrlBar::dropEvent(QDropEvent* event) {
    if (const std::optional<editing::DroppedLink> link = editing::LinkOf(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit LinkDropped(*link);
        return;
    }
    QLineEdit::dropEvent(event);
}

} // namespace mainwindow
