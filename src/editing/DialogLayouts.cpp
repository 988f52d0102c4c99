#include "editing/DialogLayouts.h"

#include "editing/Form2.h"
#include "platform/forms/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace editing {

namespace twips = platform::twips;

namespace {

const QString NameCaption = QStringLiteral("Name:");
const QString NoSpacesHint = QStringLiteral("(No spaces allowed in names)");

void SetCaption(QLabel& label, const QString& caption) {
    label.setText(caption);
    label.adjustSize();
}

// The name field lines up with its label, 30 twips higher.
void PlaceNameField(Form2& dialog, int width) {
    QLineEdit& field = dialog.NameField();
    twips::SetTop(field, 690);
    twips::SetWidth(field, width);
    field.show();
}

// The URL field with its label and the line under it, the link and both pick-list buttons:
// what only Add URL (and About) show.
void HideUrlControls(Form2& dialog) {
    for (QWidget* control :
         QList<QWidget*>{&dialog.UrlLabel(), &dialog.UrlField(), &dialog.ListedLabel(),
                         &dialog.LinkLabel(), &dialog.BrowserButton(), &dialog.FavoritesButton()})
        control->hide();
}

void ShowOkAndCancel(Form2& dialog) {
    dialog.OkButton().show();
    dialog.CancelButton().show();
}

} // namespace

void LayOutForAddUrl(Form2& dialog) {
    dialog.setWindowTitle(QStringLiteral("Add URL"));
    SetCaption(dialog.NameLabel(), NameCaption);
    PlaceNameField(dialog, 1500);
    SetCaption(dialog.HintLabel(), NoSpacesHint);
    dialog.HintLabel().move(twips::ToPixels(2220), twips::ToPixels(720));
    SetCaption(dialog.UrlLabel(), QStringLiteral("URL:"));
    QLineEdit& url = dialog.UrlField();
    twips::SetLeft(url, 720);
    twips::SetTop(url, 990);
    twips::SetWidth(url, 3500);
    dialog.LinkLabel().hide();
    dialog.BrowserButton().show();
    ShowOkAndCancel(dialog);
}

void LayOutForAddGroup(Form2& dialog) {
    dialog.setWindowTitle(QStringLiteral("Add group"));
    SetCaption(dialog.NameLabel(), NameCaption);
    PlaceNameField(dialog, 1440);
    dialog.NameField().clear();
    SetCaption(dialog.HintLabel(), NoSpacesHint);
    dialog.HintLabel().move(twips::ToPixels(2200), twips::ToPixels(720));
    dialog.HintLabel().show();
    HideUrlControls(dialog);
    ShowOkAndCancel(dialog);
}

void LayOutForRename(Form2& dialog, const QString& caption, const QString& name) {
    dialog.setWindowTitle(caption);
    SetCaption(dialog.NameLabel(), NameCaption);
    PlaceNameField(dialog, 1500);
    dialog.NameField().setText(name);
    dialog.HintLabel().hide();
    HideUrlControls(dialog);
    dialog.UrlField().clear();
    ShowOkAndCancel(dialog);
}

void LayOutForDelete(Form2& dialog) {
    dialog.NameLabel().hide();
    dialog.NameField().hide();
    dialog.HintLabel().hide();
    HideUrlControls(dialog);
    ShowOkAndCancel(dialog);
}

} // namespace editing
