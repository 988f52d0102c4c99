/*
 * Tests how WidgetFileDialog::Configure prepares a QFileDialog from a purpose, a list of name
 * filters and a start name. For saving, it asks before replacing a file, uses Qt's own widget
 * dialog, adds no default suffix, preselects the name and leaves the working folder as it was. For
 * opening, it accepts only an existing file. In the save dialog, choosing another filter changes
 * the extension of the preselected name.
 */
#include "platform/WidgetFileDialog.h"
#include "support/Text.h"

#include <QDir>
#include <QFileDialog>
#include <gtest/gtest.h>

namespace {

using support::S;

TEST(WidgetFileDialog, TheSaveDialogTakesTheFilterTheNameAndAsksBeforeReplacing) {
    // The working folder is recorded to show that Configure does not change it.
    const QString folderBefore = QDir::currentPath();
    QFileDialog dialog;

    platform::WidgetFileDialog::Configure(
        dialog, platform::WidgetFileDialog::Purpose::Save,
        {{S("Addr*.dat (Addr*.dat)")}, S("AddressList-20260305.dat")});

    EXPECT_EQ(dialog.nameFilters(), QStringList{S("Addr*.dat (Addr*.dat)")});
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // An empty default suffix means the dialog adds no extension to a typed name.
    EXPECT_EQ(dialog.defaultSuffix(), QString());
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    // selectedFiles gives a full path in the dialog's folder, so only the end of the path is
    // compared.
    EXPECT_TRUE(dialog.selectedFiles().front().endsWith(S("/AddressList-20260305.dat")));
    EXPECT_EQ(QDir::currentPath(), folderBefore);
}

TEST(WidgetFileDialog, TheOpenDialogTakesAnExistingFile) {
    QFileDialog dialog;

    platform::WidgetFileDialog::Configure(dialog, platform::WidgetFileDialog::Purpose::Open,
                                          {{S("Addr*.dat (Addr*.dat)")}, QString()});

    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), QStringList{S("Addr*.dat (Addr*.dat)")});
}

// Choosing the other filter in the save dialog changes the extension of the name it will ask
// about, so that the file written is the file the user confirmed.
TEST(WidgetFileDialog, TheSaveDialogsNameFollowsTheChosenFilter) {
    const QString list = S("Addr*.dat (Addr*.dat)");
    const QString html = S("Bookmarks HTML (*.html *.htm)");
    // Choosing the HTML filter turns .dat into .html, and the list filter turns .html into .dat.
    // The extension .htm already fits the HTML filter and stays, and a name without an extension
    // is left as it is.
    const std::tuple<const char*, QString, const char*> cases[] = {
        {"AddressList-20260305.dat", html, "/AddressList-20260305.html"},
        {"bookmarks.html", list, "/bookmarks.dat"},
        {"bookmarks.htm", html, "/bookmarks.htm"},
        {"no-extension", html, "/no-extension"},
    };
    for (const auto& [name, filter, chosen] : cases) {
        QFileDialog dialog;
        platform::WidgetFileDialog::Configure(dialog, platform::WidgetFileDialog::Purpose::Save,
                                              {{list, html}, S(name)});

        // Emitting the signal stands for the user choosing a filter, without showing the dialog.
        emit dialog.filterSelected(filter);

        ASSERT_EQ(dialog.selectedFiles().size(), 1);
        EXPECT_TRUE(dialog.selectedFiles().front().endsWith(S(chosen)))
            << dialog.selectedFiles().front().toStdString();
    }
}

} // namespace
