#pragma once

#include "platform/SingleClicks.h"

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
    bool event(QEvent* event) override;

private:
    platform::SingleClicks clicks_;
};

} // namespace mainwindow
