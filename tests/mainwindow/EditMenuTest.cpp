/*
 * Checks the main window's edit menu: which items are enabled for each kind of tree selection, and
 * the captions and shortcut of the items in the three menus. Shown reads each named action's
 * enabled flag into an EditItemStates. OpenAndRead pops the menu up before reading, so whatever
 * refresh is tied to the menu opening has run, then closes it. Tests compare whole EditItemStates
 * values, so every item's flag is checked in a single comparison.
 */
#include "support/Form1Fixture.h"

#include "mainwindow/EditMenuState.h"
#include "store/Keys.h"
#include "support/Text.h"

#include <QMenu>
#include <QTest>

namespace {

using support::Line;
using support::S;

using EditMenu = Form1Fixture;

// Each action is found by its object name and dereferenced without a check, so every name listed
// here must exist as a child action of the menu.
mainwindow::EditItemStates Shown(const QMenu& menu) {
    auto enabled = [&](const char* name) {
        return menu.findChild<QAction*>(QLatin1String(name))->isEnabled();
    };
    return {.addUrl = enabled("e_addURL"),
            .addGroup = enabled("e_addgroup"),
            .rename = enabled("e_rename"),
            .remove = enabled("e_del"),
            .copy = enabled("e_copy"),
            .moveUp = enabled("e_up"),
            .moveDown = enabled("e_down")};
}

// The popup is closed after reading so the next call opens it again and gets a fresh refresh for
// the new selection.
mainwindow::EditItemStates OpenAndRead(QMenu& menu) {
    menu.popup(QPoint(0, 0));
    const mainwindow::EditItemStates states = Shown(menu);
    menu.close();
    return states;
}

// In this two-line list, Item(1) is the group and Item(2) its URL. The order nothing, URL, group,
// nothing reaches each state from a different earlier one, and ends by clearing the selection
// model directly rather than through the tree.
TEST_F(EditMenu, ItemsFollowWhatIsSelected) {
    // A group allows adding a URL under it and moving, but not copying; a URL allows copying but
    // not adding; with nothing selected only Add Group is on.
    const mainwindow::EditItemStates nothing{.addUrl = false,
                                             .addGroup = true,
                                             .rename = false,
                                             .remove = false,
                                             .copy = false,
                                             .moveUp = false,
                                             .moveDown = false};
    const mainwindow::EditItemStates group{.addUrl = true,
                                           .addGroup = true,
                                           .rename = true,
                                           .remove = true,
                                           .copy = false,
                                           .moveUp = true,
                                           .moveDown = true};
    const mainwindow::EditItemStates url{.addUrl = false,
                                         .addGroup = false,
                                         .rename = true,
                                         .remove = true,
                                         .copy = true,
                                         .moveUp = true,
                                         .moveDown = true};
    WriteList({Line("ZU01", "News"), Line("ZU01 01", "A http://a/")});
    Start();
    auto& menu = Find<QMenu>("edit_menu");
    store::BookmarkTree& tree = form->Bookmarks();

    EXPECT_EQ(OpenAndRead(menu), nothing);
    tree.Select(*tree.Item(2));
    EXPECT_EQ(OpenAndRead(menu), url);
    tree.Select(*tree.Item(1));
    EXPECT_EQ(OpenAndRead(menu), group);
    tree.SelectionModel()->clearSelection();
    EXPECT_EQ(OpenAndRead(menu), nothing);
}

// Expects a default-constructed EditItemStates, so the expected flags are the struct's own default
// member values.
TEST_F(EditMenu, OnAnEmptyTreeOnlyAddGroupCanBeChosen) {
    WriteList({});
    Start();

    EXPECT_EQ(OpenAndRead(Find<QMenu>("edit_menu")), mainwindow::EditItemStates{});
}

// The "&" in a caption marks the mnemonic letter, so "File(&F)" is opened with Alt+F; each failing
// line is tagged with the object name streamed after it.
TEST_F(EditMenu, MenusHoldTheirItemsWithTheirCaptions) {
    Start();
    const std::pair<const char*, const char*> items[] = {
        {"f_backup", "Backup"},  {"f_restore", "Restore"},    {"f_exit", "Exit(&X)"},
        {"e_addURL", "Add URL"}, {"e_addgroup", "Add Group"}, {"e_rename", "Rename"},
        {"e_del", "Delete"},     {"e_copy", "Copy"},          {"e_up", "Move Up"},
        {"e_down", "Move Down"}, {"h_help", "Help"},          {"h_about", "About..."},
    };
    for (const auto& [name, caption] : items)
        EXPECT_EQ(Find<QAction>(name).text(), S(caption)) << name;
    EXPECT_EQ(Find<QMenu>("file_menu").title(), S("File(&F)"));
    EXPECT_EQ(Find<QMenu>("edit_menu").title(), S("Edit(&E)"));
    EXPECT_EQ(Find<QMenu>("help_menu").title(), S("Help(&H)"));
    EXPECT_EQ(Find<QAction>("h_help").shortcut(), QKeySequence(Qt::Key_F1));
}

} // namespace
