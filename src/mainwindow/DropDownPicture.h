#pragma once

#include "platform/forms/SingleClicks.h"

#include <QWidget>

namespace mainwindow {

// The picture button at the right end of the URL bar: a small bitmap of a drop-down button,
// drawn at its top-left corner over the window colour.
class DropDownPicture final : public QWidget {
    Q_OBJECT
public:
    explicit DropDownPicture(QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPixmap bitmap_;
    platform::SingleClicks clicks_;
};

} // namespace mainwindow
