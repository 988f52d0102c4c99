#pragma once

#include "platform/forms/UnloadedWindows.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace editing {
class ItemDialog;
}
namespace icons {
class SiteIcons;
}
namespace platform {
class ShellFolders;
class ShellWindows;
} // namespace platform

namespace importing {

class Form3;

// Opens the pick list from the add-URL dialog's two buttons and writes the picks into the
// dialog's fields. The window never outlives the dialog.
class PickList final : public QObject {
    Q_OBJECT
public:
    PickList(editing::ItemDialog& dialog, QWidget& mainWindow,
             const platform::ShellWindows& shellWindows, const platform::ShellFolders& folders);
    ~PickList() override;

    // Each opening loads the window afresh for its source, also when it is open already.
    void Open(bool fromFavorites);
    void Unload();
    Form3* Loaded() const;
    // The pick list's entries show their sites' icons.
    void ShowSiteIcons(icons::SiteIcons& icons) { siteIcons_ = &icons; }

private:
    void Load(Form3& window);
    void Place(Form3& window) const;
    void FitList(Form3& window) const;
    void FillFromFavorites(Form3& window) const;
    void PickSelected(const Form3& window) const;

    editing::ItemDialog& dialog_;
    QWidget& mainWindow_;
    const platform::ShellWindows& shellWindows_;
    const platform::ShellFolders& folders_;
    QPointer<Form3> window_;
    icons::SiteIcons* siteIcons_ = nullptr;
    platform::UnloadedWindows unloaded_;
};

} // namespace importing
