#include "help/HelpCommands.h"

#include "common/Module1.h"
#include "editing/EditCommands.h"
#include "editing/Form2.h"
#include "help/AboutContent.h"
#include "platform/ProgramStarter.h"
#include "platform/Shell.h"
#include "platform/forms/Twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace help {

namespace twips = platform::twips;

namespace {

// The label's text on a printed line's baseline, whatever the label's font.
void PutOnPrintedLine(QLabel& label, const editing::Form2& dialog, int line) {
    label.move(label.x(), dialog.PrintLineTop(line) + dialog.fontMetrics().ascent() -
                              label.fontMetrics().ascent());
}

} // namespace

HelpCommands::HelpCommands(editing::EditCommands& commands, platform::ProgramStarter& starter,
                           platform::Shell& shell, std::function<QString()> listFileInUse)
    : commands_(commands), starter_(starter), shell_(shell),
      listFileInUse_(std::move(listFileInUse)) {
    commands_.SetAboutPrinter([this](editing::Form2& dialog) {
        for (const QString& line : AboutLines())
            dialog.Print(line);
        // Where the list lives, which the user may have chosen long ago. The end of a long path
        // says the most: the folder and the file.
        const QFontMetrics metrics(dialog.font());
        const int room = dialog.width() - 2 * metrics.horizontalAdvance(ListFileIndent);
        dialog.Print(QString());
        dialog.Print(ListFileLabel);
        dialog.Print(ListFileIndent + metrics.elidedText(listFileInUse_(), Qt::ElideLeft, room));
    });
    QObject::connect(&commands_.Dialog(), &editing::ItemDialog::DialogLoaded, &commands_.Dialog(),
                     [this](editing::Form2& dialog) {
                         QObject::connect(&dialog, &editing::Form2::LinkClicked, &dialog,
                                          [this, &dialog] { OpenLink(dialog); });
                     });
}

// The help file is named without a folder, as the help viewer expects it.
void HelpCommands::Help() {
    starter_.Start(HelpCommandLine);
}

void HelpCommands::About() {
    Module1::SetDialogMode(Module1::DialogMode::About);
    editing::Form2& dialog = commands_.Dialog().Use();
    dialog.NameLabel().hide();
    QLabel& contact = dialog.UrlLabel();
    QLabel& link = dialog.LinkLabel();
    twips::SetLeft(contact, 300);
    // On the printed lines' grid, so that they lie between the title and the e-mail address.
    PutOnPrintedLine(contact, dialog, ContactLine);
    PutOnPrintedLine(link, dialog, ContactLine);
    contact.show();
    link.show();
    contact.setText(QStringLiteral("Contact us:"));
    contact.adjustSize();
    link.setText(MakerAddress);
    link.adjustSize();
    for (QWidget* hidden :
         QList<QWidget*>{&dialog.OkButton(), &dialog.CancelButton(), &dialog.FavoritesButton(),
                         &dialog.NameField(), &dialog.UrlField(), &dialog.ListedLabel(),
                         &dialog.HintLabel(), &dialog.BrowserButton()})
        hidden->hide();
    dialog.setWindowTitle(QStringLiteral("About"));
    dialog.show();
    dialog.activateWindow();
}

void HelpCommands::OpenLink(const editing::Form2& dialog) {
    shell_.Open(dialog.LinkLabel().text());
}

} // namespace help
