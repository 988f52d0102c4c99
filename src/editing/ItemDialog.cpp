#include "editing/ItemDialog.h"

#include "common/Module1.h"
#include "editing/Form2.h"

#include <QCoreApplication>

namespace editing {

ItemDialog::ItemDialog(QWidget& mainWindow, std::function<void(Form2&)> onLoad,
                       std::function<void()> onUnload)
    : mainWindow_(mainWindow), onLoad_(std::move(onLoad)), onUnload_(std::move(onUnload)) {}

ItemDialog::~ItemDialog() {
    delete form_;
}

Form2& ItemDialog::Use() {
    if (form_ == nullptr) {
        form_ = new Form2(mainWindow_);
        form_->PlaceBelowMainWindow();
        onLoad_(*form_);
    }
    return *form_;
}

Form2* ItemDialog::Loaded() const {
    return form_;
}

void ItemDialog::Unload() {
    if (form_ == nullptr)
        return;
    onUnload_();
    Module1::ClearDialogMode();
    Form2* closing = form_;
    form_ = nullptr;
    closing->hide();
    // The dialog may be unloaded from one of its own buttons' handlers.
    closing->deleteLater();
}

void ItemDialog::Wait() const {
    const QPointer<Form2> waitingFor = form_;
    while (waitingFor != nullptr && waitingFor->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace editing
