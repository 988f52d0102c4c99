/*
 * Exercises the Form2 item dialog through the main window for each of its modes: adding a URL,
 * adding a group, renaming, and confirming a delete. The fixture writes a small bookmark list and
 * starts the window. Each test selects a node by index and opens the dialog by action name. Add,
 * group and rename dialogs are opened with WhileWaiting, which runs the checks while the dialog
 * waits. Delete is opened with Trigger, after which the dialog is read back through Dialog().
 * Checks cover the Module1 mode flags, which controls are shown, where the dialog sits, its
 * printed lines, and the bookmark tree after the dialog closes.
 */
#include "common/Module1.h"
#include "editing/Form2.h"
#include "platform/forms/Twips.h"
#include "store/Keys.h"
#include "support/Focus.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using support::GiveFocus;
using support::Line;
using support::S;

namespace twips = platform::twips;
using editing::Form2;

class ItemDialog : public Form1Fixture {
protected:
    // The list is written before Start so that the window opens on these four nodes. In the tree's
    // item order, index 1 is News, 2 is Tools, 3 is A and 4 is B; the tests select by these
    // numbers.
    void SetUp() override {
        Form1Fixture::SetUp();
        WriteList({Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU01 01", "A http://a/"),
                   Line("ZU01 02", "B http://b/")});
        Start();
    }

    // isVisibleTo tests the control's own shown or hidden state relative to the dialog. The answer
    // therefore does not depend on whether the dialog itself is on screen yet.
    bool Shows(const QWidget& control) const { return control.isVisibleTo(Dialog()); }
    // What the line under the URL field says, on one line or two.
    static QString Listed(const Form2& dialog) {
        // The label's text is copied before newlines are replaced. A wrapped label then compares
        // equal to a one-line expectation.
        return QString(dialog.ListedLabel().text()).replace(u'\n', u' ');
    }

    // The dialog's right edge on the main window's, its top on the main window's bottom.
    void ExpectBelowTheMainWindow(const Form2& dialog) const {
        // Positions are compared in twips, allowing one pixel of difference for rounding between
        // the two units.
        EXPECT_NEAR(twips::OuterLeft(dialog) + twips::OuterWidth(dialog),
                    OuterLeft() + OuterWidth(), OnePixel);
        EXPECT_NEAR(twips::OuterTop(dialog), OuterTop() + OuterHeight(), OnePixel);
    }
};

TEST_F(ItemDialog, AddUrlShowsNameUrlHintAndBothPickButtons) {
    Select(1);
    // Index 1 is the News group, so the URL would be added under it.
    WhileWaiting("e_addURL", [&](Form2& dialog) {
        EXPECT_TRUE(Module1::AddUrlMode());
        EXPECT_EQ(dialog.windowTitle(), S("Add URL"));
        EXPECT_EQ(dialog.NameLabel().text(), S("Name:"));
        EXPECT_EQ(dialog.UrlLabel().text(), S("URL:"));
        EXPECT_EQ(dialog.HintLabel().text(), S("(No spaces allowed in names)"));
        const QList<QWidget*> shownControls = {
            &dialog.NameLabel(),       &dialog.UrlLabel(), &dialog.HintLabel(),
            &dialog.NameField(),       &dialog.UrlField(), &dialog.BrowserButton(),
            &dialog.FavoritesButton(), &dialog.OkButton(), &dialog.CancelButton()};
        for (QWidget* shown : shownControls)
            EXPECT_TRUE(Shows(*shown)) << shown->objectName().toStdString();
        EXPECT_FALSE(Shows(dialog.LinkLabel()));
        EXPECT_TRUE(dialog.NameField().text().isEmpty());
        EXPECT_TRUE(dialog.UrlField().text().isEmpty());
        ExpectBelowTheMainWindow(dialog);
        // The printed lines appear some time after the dialog opens. The test waits for them for
        // up to 2000 ms before comparing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.PrintedLines().isEmpty(); }, 2000));
        EXPECT_EQ(dialog.PrintedLines(), QStringList{S(" Add a URL")});
        EXPECT_TRUE(dialog.NameField().hasFocus());
    });
    // The add-URL flag is checked once WhileWaiting has returned; the mode is cleared by then.
    EXPECT_FALSE(Module1::AddUrlMode());
}

// The line under the URL field, as the user types: what it says, or nothing when it is hidden.
TEST_F(ItemDialog, AddUrlSaysWhereTheListHasTheTypedAddressAlready) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://a/", "Already in News as A"},
        {"HTTP://A", "Already in News as A"},
        {"  http://B/  ", "Already in News as B"},
        {"http://b", "Already in News as B"},
        {"https://a/", ""},
        {"http://a/A", ""},
        {"http://a/?", ""},
        {"", ""},
    };
    Select(1);
    WhileWaiting("e_addURL", [&](Form2& dialog) {
        for (const auto& [typed, line] : cases) {
            // Clearing first makes each case start from an empty field rather than appending to
            // the last one.
            dialog.UrlField().clear();
            QTest::keyClicks(&dialog.UrlField(), S(typed));
            // The label must be visible exactly when a line is expected, and hidden for an empty
            // expectation.
            EXPECT_EQ(Shows(dialog.ListedLabel()), *line != '\0') << typed;
            if (*line != '\0') {
                EXPECT_EQ(Listed(dialog), S(line)) << typed;
            }
        }
    });
}

// The line only warns. OK still adds the duplicate as the next key in the group, ZU01 03, keeping
// the address as typed.
TEST_F(ItemDialog, OkAddsAnAddressThatTheListHasAlready) {
    Select(1);
    WhileWaiting("e_addURL", [&](Form2& dialog) {
        QTest::keyClicks(&dialog.NameField(), S("Again"));
        QTest::keyClicks(&dialog.UrlField(), S("HTTP://A"));
        ASSERT_TRUE(Shows(dialog.ListedLabel()));
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(support::NodesOf(form->Bookmarks()),
              (support::KeyedTexts{{S("ZU01"), S("News")},
                                   {S("ZU02"), S("Tools")},
                                   {S("ZU01 01"), S("A http://a/")},
                                   {S("ZU01 02"), S("B http://b/")},
                                   {S("ZU01 03"), S("Again HTTP://A")}}));
}

// The first bookmark in the tree's order is named, and the line follows the list while the
// dialog waits; another mode hides it.
TEST_F(ItemDialog, TheLineFollowsTheListAndOnlyAddUrlShowsIt) {
    Select(1);
    WhileWaiting("e_addURL", [&](Form2& dialog) {
        QTest::keyClicks(&dialog.UrlField(), S("http://c/"));
        EXPECT_FALSE(Shows(dialog.ListedLabel()));

        // "Later" under Tools is added first. "First" under News still wins, because News comes
        // earlier in the tree. The match also ignores case and the missing trailing slash.
        form->Bookmarks().AddChild(S("ZU02"), S("ZU02 01"), S("Later http://c/"));
        form->Bookmarks().AddChild(S("ZU01"), S("ZU01 03"), S("First HTTP://C"));
        // No key is typed here, so the label must update from the list change alone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(dialog.ListedLabel()); }, 2000));
        EXPECT_EQ(Listed(dialog), S("Already in News as First"));

        // Index 3 is the URL "A". The rename opened inside the waiting add-URL dialog must hide
        // the line.
        Select(3);
        WhileWaiting("e_rename",
                     [&](Form2& renaming) { EXPECT_FALSE(Shows(renaming.ListedLabel())); });
    });
}

TEST_F(ItemDialog, AddGroupShowsOnlyTheNameAndTheHint) {
    WhileWaiting("e_addgroup", [&](Form2& dialog) {
        EXPECT_TRUE(Module1::AddGroupMode());
        EXPECT_EQ(dialog.windowTitle(), S("Add group"));
        EXPECT_TRUE(Shows(dialog.NameField()));
        EXPECT_TRUE(Shows(dialog.HintLabel()));
        const QList<QWidget*> hiddenControls = {&dialog.UrlLabel(), &dialog.LinkLabel(),
                                                &dialog.UrlField(), &dialog.BrowserButton(),
                                                &dialog.FavoritesButton()};
        for (QWidget* hidden : hiddenControls)
            EXPECT_FALSE(Shows(*hidden)) << hidden->objectName().toStdString();
        ExpectBelowTheMainWindow(dialog);
        // The add-URL dialog prints as it takes the focus; this one prints nothing then.
        ASSERT_TRUE(support::WaitForFocus(dialog));
        EXPECT_TRUE(dialog.PrintedLines().isEmpty());
    });
}

TEST_F(ItemDialog, RenameShowsTheCurrentNameForEitherKind) {
    const std::tuple<int, const char*, const char*, bool> cases[] = {
        {3, "Edit website name", "A", true},
        {2, "Edit group's name", "Tools", false},
    };
    for (const auto& [index, caption, name, urlMode] : cases) {
        Select(index);
        WhileWaiting("e_rename", [&](Form2& dialog) {
            EXPECT_EQ(Module1::RenameUrlMode(), urlMode);
            EXPECT_EQ(Module1::RenameGroupMode(), !urlMode);
            EXPECT_EQ(dialog.windowTitle(), S(caption));
            EXPECT_EQ(dialog.NameField().text(), S(name));
            EXPECT_FALSE(Shows(dialog.HintLabel()));
            EXPECT_FALSE(Shows(dialog.UrlField()));
            EXPECT_FALSE(Shows(dialog.BrowserButton()));
            ExpectBelowTheMainWindow(dialog);
        });
    }
}

TEST_F(ItemDialog, DeleteAsksWithTheNodesTextAndTheFocusOnCancel) {
    Select(3);
    // The delete dialog is checked right after Trigger, because Dialog() already returns it.
    Trigger("e_del");

    Form2* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Module1::DeleteMode());
    EXPECT_EQ(dialog->windowTitle(), S("Remove item"));
    EXPECT_FALSE(Shows(dialog->NameField()));
    EXPECT_FALSE(Shows(dialog->NameLabel()));
    EXPECT_TRUE(Shows(dialog->OkButton()));
    // Unlike the other modes, the confirmation's left edge lines up with the main window's left
    // edge.
    EXPECT_NEAR(twips::OuterLeft(*dialog), OuterLeft(), OnePixel);
    EXPECT_NEAR(twips::OuterTop(*dialog), OuterHeight(), OnePixel);
    // Five lines are expected: two blank, the node's text, one blank, then the question.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->PrintedLines().size() == 5; }, 2000));
    EXPECT_EQ(dialog->PrintedLines(),
              (QStringList{S(""), S(""), S(" A http://a/"), S(""),
                           S("          Really want to delete this item?")}));
    // The focus starts on Cancel, so a stray Enter does not delete.
    EXPECT_TRUE(dialog->CancelButton().hasFocus());
}

TEST_F(ItemDialog, EnterInTheDeleteDialogPressesCancel) {
    Select(3);
    Trigger("e_del");
    ASSERT_NE(Dialog(), nullptr);

    QTest::keyClick(&Dialog()->CancelButton(), Qt::Key_Return);

    EXPECT_EQ(Dialog(), nullptr);
    // The list still holds all four nodes.
    EXPECT_EQ(form->Bookmarks().Count(), 4);
    EXPECT_FALSE(Module1::DeleteMode());
}

TEST_F(ItemDialog, ComingBackToTheDeleteDialogClearsItsSurface) {
    Select(3);
    Trigger("e_del");
    Form2* dialog = Dialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->PrintedLines().isEmpty(); }, 2000));

    // Focus leaves the dialog and comes back. The test then expects the earlier print cleared
    // while the delete mode is kept.
    ASSERT_TRUE(GiveFocus(*form));
    ASSERT_TRUE(GiveFocus(*dialog));

    EXPECT_TRUE(dialog->PrintedLines().isEmpty());
    EXPECT_TRUE(Module1::DeleteMode());
}

TEST_F(ItemDialog, CancelAndTheCloseBoxChangeNothingInAnyMode) {
    // Each entry is an action and the index selected before it. Rename is tried on both the URL
    // (3) and the group (1).
    const std::pair<const char*, int> openings[] = {
        {"e_addURL", 1}, {"e_addgroup", 1}, {"e_rename", 3}, {"e_rename", 1}, {"e_del", 3}};
    const support::KeyedTexts before = support::NodesOf(form->Bookmarks());
    // Every opening is tried once with Cancel and once with the close box.
    for (const bool closeBox : {false, true}) {
        for (const auto& [action, index] : openings) {
            Select(index);
            auto close = [&](Form2& dialog) {
                // Both fields are filled even in modes that hide them, so hidden typed text must
                // also be dropped.
                dialog.NameField().setText(S("typed"));
                dialog.UrlField().setText(S("http://typed/"));
                if (closeBox)
                    dialog.close();
                else
                    QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
                EXPECT_EQ(Dialog(), nullptr);
            };
            // Delete is opened with Trigger and closed directly; the other actions go through
            // WhileWaiting.
            if (QLatin1String(action) == QLatin1String("e_del")) {
                Trigger(action);
                close(*Dialog());
            } else {
                WhileWaiting(action, close);
            }
            EXPECT_EQ(support::NodesOf(form->Bookmarks()), before) << action;
            // After either way of closing, no mode flag may stay set.
            EXPECT_FALSE(Module1::AddUrlMode() || Module1::AddGroupMode() ||
                         Module1::RenameUrlMode() || Module1::RenameGroupMode() ||
                         Module1::DeleteMode());
        }
    }
}

TEST_F(ItemDialog, EnterInTheNameFieldActsAsOkButNotInTheUrlField) {
    Select(1);
    WhileWaiting("e_addURL", [&](Form2& dialog) {
        QTest::keyClicks(&dialog.NameField(), S("New"));
        QTest::keyClicks(&dialog.UrlField(), S("http://new/"));
        // Return in the URL field must leave the dialog open.
        QTest::keyClick(&dialog.UrlField(), Qt::Key_Return);
        EXPECT_EQ(Dialog(), &dialog);

        QTest::keyClick(&dialog.NameField(), Qt::Key_Return);
        EXPECT_EQ(Dialog(), nullptr);
    });
    // Four nodes existed, so the added URL is item 5.
    EXPECT_EQ(form->Bookmarks().Item(5)->Text(), S("New http://new/"));
}

TEST_F(ItemDialog, DeleteChosenWhileAddUrlWaitsTurnsTheDialogIntoTheConfirmation) {
    Select(1);
    WhileWaiting("e_addURL", [&](Form2& dialog) {
        // Index 4 is B. Choosing delete while the add-URL dialog waits must reuse that same dialog
        // in delete mode.
        Select(4);
        Trigger("e_del");
        EXPECT_EQ(Dialog(), &dialog);
        EXPECT_TRUE(Module1::DeleteMode());
        EXPECT_FALSE(Module1::AddUrlMode());
        EXPECT_EQ(dialog.windowTitle(), S("Remove item"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.PrintedLines().size() == 5; }, 2000));
        EXPECT_EQ(dialog.PrintedLines()[2], S(" B http://b/"));

        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });
    // Only B is gone; nothing was added from the add-URL fields.
    EXPECT_EQ(support::NodesOf(form->Bookmarks()),
              (support::KeyedTexts{{S("ZU01"), S("News")},
                                   {S("ZU02"), S("Tools")},
                                   {S("ZU01 01"), S("A http://a/")}}));
}

TEST_F(ItemDialog, NestedWaitsEndInsideOutAndOnlyTheLastModeActs) {
    Select(1);
    bool innerEnded = false;
    WhileWaiting("e_addURL", [&](Form2& outer) {
        outer.UrlField().setText(S("http://never/"));
        Select(2);
        // The inner rename reuses the outer dialog. It must end before the outer callback
        // continues, which innerEnded records.
        WhileWaiting("e_rename", [&](Form2& inner) {
            EXPECT_EQ(&inner, &outer);
            inner.NameField().setText(S("Kit"));
            QTest::mouseClick(&inner.OkButton(), Qt::LeftButton);
        });
        innerEnded = true;
    });
    EXPECT_TRUE(innerEnded);
    // Only the rename acted: Tools (item 2) became Kit. The URL typed for the outer add-URL was
    // never added, so the count stays 4.
    EXPECT_EQ(form->Bookmarks().Item(2)->Text(), S("Kit"));
    EXPECT_EQ(form->Bookmarks().Count(), 4);
}

TEST_F(ItemDialog, ADialogOpenedAfterAnotherClosedDoesOnlyItsOwnAction) {
    WhileWaiting("e_addgroup", [&](Form2& dialog) {
        dialog.NameField().setText(S("Unused"));
        QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    });
    Select(4);
    Trigger("e_del");
    Form2* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // The name typed into the cancelled group dialog must not carry over to the new one.
    EXPECT_TRUE(dialog->NameField().text().isEmpty());

    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);

    EXPECT_EQ(form->Bookmarks().Count(), 3);
    // Three nodes remain, and the two groups are still the two top-level rows.
    EXPECT_EQ(form->Bookmarks().rowCount(), 2);
}

TEST_F(ItemDialog, ClosingTheMainWindowClosesTheDialogAndEndsTheWait) {
    Select(1);
    // Exiting from inside the wait must close the dialog and let WhileWaiting return.
    WhileWaiting("e_addgroup", [&](Form2&) { Trigger("f_exit"); });

    EXPECT_EQ(Dialog(), nullptr);
    // After the exit the list file exists at ListPath.
    EXPECT_TRUE(QFile::exists(ListPath()));
}

} // namespace
