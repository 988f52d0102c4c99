#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace importing {

// The pick list window: the addresses of the open browser windows, or the Internet shortcuts
// of the Favorites folder, to pick into the item dialog. It has no owner window.
class Form3 final : public QWidget {
    Q_OBJECT
public:
    Form3();

    QLabel& Label1() const { return *label1_; }
    QListWidget& List1() const { return *list1_; }

signals:
    // A double-click on an entry, or Enter in the list.
    void Picked();
    void CloseBoxClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label1_;
    QListWidget* list1_;
};

} // namespace importing
