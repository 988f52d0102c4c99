#pragma once

#include <QLineEdit>

namespace mainwindow {

// The main window's URL bar. Every click in it counts, also one that only places the caret.
class UrlBar final : public QLineEdit {
    Q_OBJECT
public:
    explicit UrlBar(QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace mainwindow
