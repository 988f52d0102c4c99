#pragma once

#include "editing/DroppedLinks.h"
#include "platform/forms/SingleClicks.h"

#include <QLineEdit>

namespace mainwindow {

// The main window's URL bar. Every click in it counts, also one that only places the caret. A
// link dragged onto it is told, not typed into it.
class UrlBar final : public QLineEdit {
    Q_OBJECT
public:
    explicit UrlBar(QWidget* parent = nullptr);

signals:
    void Clicked();
    void LinkDropped(const editing::DroppedLink& link);

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    platform::SingleClicks clicks_;
};

} // namespace mainwindow
