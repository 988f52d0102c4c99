#include "import/Form3.h"

#include "platform/forms/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace importing {

namespace twips = platform::twips;

Form3::Form3()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Add URL from the browser"));
    resize(twips::ToPixels(4350), twips::ToPixels(1485));

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twips::ToPixels(60, 0, 4215, 195));

    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setGeometry(twips::ToPixels(0, 240, 4335, 1320));
    list1_->setSortingEnabled(false);
    // Thousands of browser bookmarks are measured for the layout a hundred at a time between
    // events, so that the first of them show at once and the window answers meanwhile.
    list1_->setLayoutMode(QListView::Batched);
    list1_->installEventFilter(this);
    connect(list1_, &QListWidget::itemDoubleClicked, this, &Form3::Picked);
    setFocusProxy(list1_);
}

bool Form3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list1_ && event->type() == QEvent::KeyPress) {
        // A key moves by the laid-out entries only (End to the last of them): a key pressed
        // while the batches go on lays out the rest first.
        if (list1_->layoutMode() == QListView::Batched) {
            list1_->setLayoutMode(QListView::SinglePass);
            list1_->doItemsLayout();
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit Picked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form3::closeEvent(QCloseEvent* event) {
    event->accept();
    emit CloseBoxClicked();
}

} // namespace importing
