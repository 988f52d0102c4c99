#pragma once

#include "platform/forms/UnloadedWindows.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace store {
class BookmarkTree;
}

namespace editing {

class Form2;

// The item dialog's lifetime: loaded on first use (placed below the main window, its fields
// empty), unloaded when it closes, so that every opening after a close starts afresh. An
// opening command that runs while the dialog is open gets the open one.
class ItemDialog final : public QObject {
    Q_OBJECT
public:
    ItemDialog(QWidget& mainWindow, const store::BookmarkTree& list);
    ~ItemDialog() override;

    Form2& Use();
    Form2* Loaded() const;
    // The list that the dialog adds to.
    const store::BookmarkTree& List() const { return list_; }
    // Clears the dialog mode and closes the dialog; nothing happens when it isn't loaded.
    void Unload();
    // Lets events run until the dialog is no longer visible. Commands that run meanwhile may
    // wait too; their waits end inside out when the dialog closes.
    void Wait() const;

signals:
    // A dialog was loaded and can be wired.
    void DialogLoaded(editing::Form2& dialog);
    // The dialog is about to close: the windows that must not outlive it close now.
    void Unloading();

private:
    QWidget& mainWindow_;
    const store::BookmarkTree& list_;
    QPointer<Form2> form_;
    platform::UnloadedWindows unloaded_;
};

} // namespace editing
