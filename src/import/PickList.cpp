#include "import/PickList.h"

#include "common/Module1.h"
#include "editing/Form2.h"
#include "editing/ItemDialog.h"
#include "icons/SiteIconDelegate.h"
#include "import/BookmarkEntries.h"
#include "import/FavoritesScan.h"
#include "import/Form3.h"
#include "import/ListedPicks.h"
#include "import/Pick.h"
#include "platform/ShellFolders.h"
#include "platform/ShellWindows.h"
#include "platform/forms/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace importing {

namespace twips = platform::twips;

namespace {

constexpr int LabelHeight = 195;

// An entry stands for the address that a pick of it writes, or for none.
icons::RowAddress PickedAddresses(bool fromFavorites) {
    return [fromFavorites](const QModelIndex& entry) -> std::optional<QString> {
        return PickFromEntry(entry.data().toString(), fromFavorites).url.value_or(QString());
    };
}

} // namespace

PickList::PickList(editing::ItemDialog& dialog, QWidget& mainWindow,
                   const platform::ShellWindows& shellWindows,
                   const platform::ShellFolders& folders)
    : dialog_(dialog), mainWindow_(mainWindow), shellWindows_(shellWindows), folders_(folders) {
    connect(&dialog_, &editing::ItemDialog::DialogLoaded, this, [this](editing::Form2& form2) {
        connect(&form2.BrowserButton(), &QPushButton::clicked, this, [this] { Open(false); });
        connect(&form2.FavoritesButton(), &QPushButton::clicked, this, [this] { Open(true); });
    });
    connect(&dialog_, &editing::ItemDialog::Unloading, this, &PickList::Unload);
}

PickList::~PickList() {
    delete window_;
}

Form3* PickList::Loaded() const {
    return window_;
}

void PickList::Open(bool fromFavorites) {
    Unload();
    Module1::PickFromFavorites = fromFavorites;
    window_ = new Form3();
    Form3& window = *window_;
    connect(&window, &Form3::Picked, this, [this, &window] { PickSelected(window); });
    connect(&window, &Form3::CloseBoxClicked, this, &PickList::Unload);
    if (siteIcons_ != nullptr)
        icons::ShowSiteIcons(window.List1(), *siteIcons_, PickedAddresses(fromFavorites));
    Load(window);
    window.show();
    window.activateWindow();
    window.List1().setFocus();
    if (fromFavorites)
        FillFromFavorites(window);
}

void PickList::Unload() {
    if (window_ == nullptr)
        return;
    Form3* closing = window_;
    window_ = nullptr;
    unloaded_.Unload(*closing);
}

void PickList::Load(Form3& window) {
    Place(window);
    FitList(window);
    QListWidget& list = window.List1();
    if (Module1::PickFromFavorites) {
        window.setWindowTitle(QStringLiteral("Add URL from IE Favorites"));
        window.Label1().setText(
            QStringLiteral("Address in IE Favorites: ( double-click on an item to add )"));
    } else {
        window.setWindowTitle(QStringLiteral("Add URL from the browser"));
        window.Label1().setText(
            QStringLiteral("Browser's address: ( double-click on an item to add )"));
    }
    list.clear();
    for (const platform::ShellWindow& shown : shellWindows_.Windows()) {
        if (!shown.fullName || !shown.locationUrl)
            continue;
        if (shown.webBrowser ||
            shown.fullName->contains(QLatin1String("IEXPLORE.EXE"), Qt::CaseInsensitive))
            list.addItem(*shown.locationUrl);
    }
    MarkListedPicks(list, dialog_.List(), false);
}

// On the main window's left, as wide as it, its bottom on the item dialog's top.
void PickList::Place(Form3& window) const {
    twips::SetOuterLeft(window, twips::OuterLeft(mainWindow_));
    if (const editing::Form2* form2 = dialog_.Loaded())
        twips::SetOuterTop(window, twips::OuterTop(*form2) - twips::OuterHeight(window));
    twips::SetOuterWidth(window, twips::OuterWidth(mainWindow_));
}

// The list takes the client area's width, and its height less the label's; its top stays, so
// its bottom edge lies a little below the client area.
void PickList::FitList(Form3& window) const {
    QListWidget& list = window.List1();
    twips::SetLeft(list, 0);
    twips::SetWidth(list, twips::FromPixels(window.width()));
    twips::SetHeight(list, twips::FromPixels(window.height()) - LabelHeight);
}

void PickList::FillFromFavorites(Form3& window) const {
    QListWidget& list = window.List1();
    list.clear();
    list.addItems(ScanFavoritesFolder(GetFavoritesFolder(folders_)));
    // The browsers' bookmarks follow the shortcuts, which they outnumber on most desktops.
    list.addItems(BookmarkEntries(folders_.BrowserBookmarks()));
    MarkListedPicks(list, dialog_.List(), true);
}

void PickList::PickSelected(const Form3& window) const {
    const QListWidgetItem* entry = window.List1().currentItem();
    editing::Form2* form2 = dialog_.Loaded();
    if (entry == nullptr || form2 == nullptr)
        return;
    const Pick pick = PickFromEntry(entry->text(), Module1::PickFromFavorites);
    if (pick.name)
        form2->NameField().setText(*pick.name);
    if (pick.url)
        form2->UrlField().setText(*pick.url);
}

} // namespace importing
