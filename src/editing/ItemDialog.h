#pragma once

#include <QPointer>
#include <functional>

class QWidget;

namespace editing {

class Form2;

// The item dialog's lifetime: loaded on first use (placed below the main window, its fields
// empty), unloaded when it closes, so that every opening after a close starts afresh. An
// opening command that runs while the dialog is open gets the open one.
class ItemDialog {
public:
    // `onLoad` wires each newly loaded dialog; `onUnload` runs before each unload (it closes
    // the windows that must not outlive the dialog).
    ItemDialog(QWidget& mainWindow, std::function<void(Form2&)> onLoad,
               std::function<void()> onUnload);
    ~ItemDialog();

    Form2& Use();
    Form2* Loaded() const;
    // Clears the dialog mode and closes the dialog; nothing happens when it isn't loaded.
    void Unload();
    // Lets events run until the dialog is no longer visible. Commands that run meanwhile may
    // wait too; their waits end inside out when the dialog closes.
    void Wait() const;

private:
    QWidget& mainWindow_;
    std::function<void(Form2&)> onLoad_;
    std::function<void()> onUnload_;
    QPointer<Form2> form_;
};

} // namespace editing
