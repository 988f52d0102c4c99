#include "editing/ItemDialog.h"

#include "common/Module1.h"
#include "editing/Form2.h"

#include <QCoreApplication>

namespace editing {

ItemDialog::ItemDialog(QWidget& mainWindow, const store::BookmarkTree& list)
    : mainWindow_(mainWindow), list_(list) {}

ItemDialog::~ItemDialog() {
    delete form_;
}

Form2& ItemDialog::Use() {
    if (form_ == nullptr) {
        form_ = new Form2(mainWindow_);
        form_->PlaceBelowMainWindow();
        emit DialogLoaded(*form_);
    }
    return *form_;
}

Form2* ItemDialog::Loaded() const {
    return form_;
}

void ItemDialog::Unload() {
    if (form_ == nullptr)
        return;
    emit Unloading();
    Module1::ClearDialogMode();
    Form2* closing = form_;
    form_ = nullptr;
    unloaded_.Unload(*closing);
}

void ItemDialog::Wait() const {
    const QPointer<Form2> waitingFor = form_;
    while (waitingFor != nullptr && waitingFor->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace editing
