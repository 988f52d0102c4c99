#pragma once

#include <QLineEdit>

namespace mainwindow {

// The line that a find is typed in. The keys that move through the matches, open one or end
// the find are told rather than taken by the line.
class FindLine final : public QLineEdit {
    Q_OBJECT
public:
    explicit FindLine(QWidget* parent = nullptr);

signals:
    // Up and Down step by one match, Page Up and Page Down by a page.
    void StepRequested(int step);
    void Escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace mainwindow
