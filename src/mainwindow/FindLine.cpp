#include "mainwindow/FindLine.h"

#include <QKeyEvent>

namespace mainwindow {
namespace {

constexpr int PageStep = 10;

} // namespace

FindLine::FindLine(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("Find a bookmark"));
    setClearButtonEnabled(false);
}

void FindLine::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        emit StepRequested(-1);
        return;
    case Qt::Key_Down:
        emit StepRequested(1);
        return;
    case Qt::Key_PageUp:
        emit StepRequested(-PageStep);
        return;
    case Qt::Key_PageDown:
        emit StepRequested(PageStep);
        return;
    case Qt::Key_Escape:
        emit Escaped();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace mainwindow
