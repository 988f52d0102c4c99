/*
 * Tests the main window's find bar. Ctrl+F opens a text field, and typing narrows a second tree
 * view to the matching URLs, listed under their groups. Enter, a click, Escape or the picture
 * button end the find. The fixture writes a list of three groups and five URLs, starts the window
 * and waits until it is active so that key clicks reach its shortcuts. Shown flattens the match
 * model into group names followed by indented URL texts, and Selected reads the match view's
 * current row, so each test compares plain strings.
 */
#include "support/Form1Fixture.h"

#include "common/Module1.h"
#include "store/BookmarkTree.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

namespace {

using support::Line;
using support::S;

class FindInTheBar : public Form1Fixture {
protected:
    // The assert stops the test during setup if the window never becomes active, since the Ctrl+F
    // presses sent later go to the form.
    void SetUp() override {
        Form1Fixture::SetUp();
        WriteList(ListLines());
        Start();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The tests below rely on Item indices following this line order: 1 to 3 are the groups, 4 and
    // 5 the first group's URLs, 6 and 7 the second group's, and 8 the third group's only URL.
    static QStringList ListLines() {
        return {Line("ZU01", "News"),
                Line("ZU02", "Search"),
                Line("ZU03", "Tools"),
                Line("ZU01 01", "TheGuardian https://www.theguardian.com/"),
                Line("ZU01 02", "HackerNews https://news.ycombinator.com/"),
                Line("ZU02 01", "Google https://www.google.com/"),
                Line("ZU02 02", "GoogleMaps https://maps.google.com/"),
                Line("ZU03 01", "Wiki https://wiki.example.com/")};
    }

    QLineEdit& FindText() const { return Find<QLineEdit>("FindText"); }
    QTreeView& Matches() const { return Find<QTreeView>("FindResults"); }
    QTreeView& Tree() const { return Find<QTreeView>("TreeView1"); }

    void PressCtrlF() const { QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier); }
    void Type(const char* text) const { QTest::keyClicks(&FindText(), S(text)); }
    void Press(Qt::Key key) const { QTest::keyClick(&FindText(), key); }

    // The matches as they stand, a group's name and then its URLs' texts indented.
    QStringList Shown() const {
        QStringList rows;
        const QAbstractItemModel& model = *Matches().model();
        // Only two levels are read: top-level group rows and the URL rows under each of them.
        for (int group = 0; group < model.rowCount(); ++group) {
            const QModelIndex groupIndex = model.index(group, 0);
            rows.append(groupIndex.data().toString());
            for (int row = 0; row < model.rowCount(groupIndex); ++row)
                rows.append(S("  ") + model.index(row, 0, groupIndex).data().toString());
        }
        return rows;
    }
    // With no current row, the invalid index yields an empty string.
    QString Selected() const { return Matches().currentIndex().data().toString(); }

    // The node is dereferenced unchecked, so the index must exist in the list as it currently
    // stands.
    store::BookmarkNode& Node(int index) const { return *form->Bookmarks().Item(index); }
};

// "g" also matches a URL whose text has only a capital G, so matching ignores case. The expected
// order puts the Search group before News, so match groups are not kept in list order. Typing "oo"
// makes "goo" and leaves only the Search group.
TEST_F(FindInTheBar, TypingNarrowsTheMatchesAndEnterOpensTheSelectedOne) {
    // The list file's bytes are taken before the find, to prove that finding and opening write
    // nothing to it.
    const QByteArray listBefore = support::ReadBytes(ListPath());
    PressCtrlF();
    ASSERT_TRUE(FindText().isVisible());
    EXPECT_TRUE(FindText().hasFocus());
    EXPECT_FALSE(Module1::Collapsed);

    Type("g");
    EXPECT_EQ(Shown(), (QStringList{S("Search"), S("  Google https://www.google.com/"),
                                    S("  GoogleMaps https://maps.google.com/"), S("News"),
                                    S("  TheGuardian https://www.theguardian.com/")}));
    Type("oo");
    EXPECT_EQ(Shown(), (QStringList{S("Search"), S("  Google https://www.google.com/"),
                                    S("  GoogleMaps https://maps.google.com/")}));
    EXPECT_TRUE(Matches().isVisible());
    EXPECT_FALSE(Tree().isVisible());
    EXPECT_EQ(Selected(), S("Google https://www.google.com/"));

    Press(Qt::Key_Down);
    EXPECT_EQ(Selected(), S("GoogleMaps https://maps.google.com/"));
    // A second Down on the last match leaves the selection where it was instead of wrapping
    // around.
    Press(Qt::Key_Down);
    EXPECT_EQ(Selected(), S("GoogleMaps https://maps.google.com/"));
    Press(Qt::Key_Return);

    EXPECT_EQ(shell.opened, QStringList{S("https://maps.google.com/")});
    EXPECT_EQ(Find<QLineEdit>("Text1").text(), S("GoogleMaps https://maps.google.com/"));
    EXPECT_TRUE(Module1::Collapsed);
    EXPECT_FALSE(FindText().isVisible());
    EXPECT_TRUE(Find<QLineEdit>("Text1").isVisible());
    // Opening a match also selects the same node, Item 7, in the bookmark tree.
    EXPECT_EQ(form->Bookmarks().SelectedItem(), &Node(7));
    // Processing pending events first lets any queued write of the list land before the bytes are
    // compared.
    QTest::qWait(0);
    EXPECT_EQ(support::ReadBytes(ListPath()), listBefore) << "the find changed the list";
}

TEST_F(FindInTheBar, AClickOnAMatchOpensItAndAGroupsRowOpensNothing) {
    PressCtrlF();
    Type("news");
    // Row 0 of the match model is the group row; clicking its centre must open nothing.
    const QModelIndex group = Matches().model()->index(0, 0);
    QTest::mouseClick(Matches().viewport(), Qt::LeftButton, {},
                      Matches().visualRect(group).center());
    EXPECT_TRUE(shell.opened.isEmpty());

    const QModelIndex url = Matches().model()->index(1, 0, group);
    // Asserting the row's text before the click makes a change in match order fail here, rather
    // than opening a different address.
    ASSERT_EQ(url.data().toString(), S("TheGuardian https://www.theguardian.com/"));
    QTest::mouseClick(Matches().viewport(), Qt::LeftButton, {}, Matches().visualRect(url).center());

    EXPECT_EQ(shell.opened, QStringList{S("https://www.theguardian.com/")});
    EXPECT_TRUE(Module1::Collapsed);
}

// Escape and the drop-down button give back the tree as it was: its unfolded groups, its
// selection, and the window folded if it was.
TEST_F(FindInTheBar, EndingTheFindGivesTheTreeBackAsItWas) {
    // Each case is one way to end the find (Escape or the picture button) combined with the
    // window's fold state before the find.
    struct Case {
        const char* name;
        bool unfoldedBefore;
        bool byButton;
    };
    const Case cases[] = {
        {"Escape, unfolded", true, false},
        {"Escape, folded", false, false},
        {"the button, unfolded", true, true},
        {"the button, folded", false, true},
    };
    for (const Case& tested : cases) {
        SCOPED_TRACE(tested.name);
        // The loop keeps the state the previous case left, so the picture is clicked only when the
        // current fold state differs from the one this case needs.
        if (tested.unfoldedBefore == Module1::Collapsed)
            ClickPicture();
        form->Bookmarks().SetExpanded(Node(1), false);
        form->Bookmarks().SetExpanded(Node(3), true);
        form->Bookmarks().Select(Node(8));

        PressCtrlF();
        Type("news");
        // Down moves the match selection away, so the checks below prove the tree's earlier
        // selection of Item 8 comes back, not the match's.
        Press(Qt::Key_Down);
        if (tested.byButton)
            ClickPicture();
        else
            Press(Qt::Key_Escape);

        EXPECT_FALSE(FindText().isVisible());
        EXPECT_FALSE(Matches().isVisible());
        EXPECT_EQ(Module1::Collapsed, !tested.unfoldedBefore);
        EXPECT_FALSE(Node(1).Expanded());
        EXPECT_TRUE(Node(3).Expanded());
        EXPECT_EQ(form->Bookmarks().SelectedItem(), &Node(8));
        // The tree view's own expansion can only be checked when the window is unfolded and the
        // tree is shown.
        if (tested.unfoldedBefore) {
            EXPECT_TRUE(Tree().isVisible());
            EXPECT_FALSE(Tree().isExpanded(form->Bookmarks().IndexOf(Node(1))));
            EXPECT_TRUE(Tree().isExpanded(form->Bookmarks().IndexOf(Node(3))));
        }
        EXPECT_TRUE(shell.opened.isEmpty());
    }
}

TEST_F(FindInTheBar, AnEmptySearchShowsTheWholeTree) {
    PressCtrlF();
    Type("wiki");
    ASSERT_TRUE(Matches().isVisible());

    // Selecting all and pressing Backspace empties the field in one key, which must switch from
    // the matches back to the whole tree.
    FindText().selectAll();
    Press(Qt::Key_Backspace);

    EXPECT_TRUE(Tree().isVisible());
    EXPECT_FALSE(Matches().isVisible());
    // With the tree shown, Enter in the find field has no match to open.
    Press(Qt::Key_Return);
    EXPECT_TRUE(shell.opened.isEmpty());
}

// Ctrl+F again, or the find key again, keeps what was typed, selected; a text from outside
// takes its place.
TEST_F(FindInTheBar, AFindAskedForAgainKeepsTheTypedText) {
    PressCtrlF();
    Type("goo");
    PressCtrlF();
    EXPECT_EQ(FindText().text(), S("goo"));
    EXPECT_EQ(FindText().selectedText(), S("goo"));
    // An empty outside text leaves what was typed in place.
    form->FindFromOutside(QString());
    EXPECT_EQ(FindText().text(), S("goo"));

    form->FindFromOutside(S("wik"));
    Type("i");
    EXPECT_EQ(FindText().text(), S("wiki")) << "a text from outside is not gone on with";
    EXPECT_EQ(Selected(), S("Wiki https://wiki.example.com/"));

    // Escape ends the find; the next Ctrl+F starts a new find whose field is empty.
    Press(Qt::Key_Escape);
    PressCtrlF();
    EXPECT_EQ(FindText().text(), QString()) << "a new find starts empty";
}

// The matches hide the tree's selection: the editing items wait for the find's end.
TEST_F(FindInTheBar, TheEditingItemsWaitForTheFindsEnd) {
    // A URL, Item 4, is selected so that Rename and Delete have something to act on once the find
    // ends.
    form->Bookmarks().Select(Node(4));
    QMenu& menu = Find<QMenu>("edit_menu");
    PressCtrlF();
    Type("wiki");
    // The signal is emitted directly, without showing the menu, to run the refresh connected to
    // it.
    emit menu.aboutToShow();
    // Separators have no enabled state worth checking; of the other items, only e_find may be on
    // while matches are shown.
    for (QAction* item : menu.actions()) {
        if (!item->isSeparator()) {
            EXPECT_EQ(item->isEnabled(), item->objectName() == S("e_find"))
                << item->objectName().toStdString();
        }
    }

    Press(Qt::Key_Escape);
    emit menu.aboutToShow();
    EXPECT_TRUE(Find<QAction>("e_rename").isEnabled());
    EXPECT_TRUE(Find<QAction>("e_del").isEnabled());
}

TEST_F(FindInTheBar, FindIsTheEditMenusLastItemAfterALine) {
    const QList<QAction*> items = Find<QMenu>("edit_menu").actions();
    ASSERT_GE(items.size(), 2);
    // The item just before the last must be the separator line.
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(items.back()->objectName(), S("e_find"));
    EXPECT_EQ(items.back()->text(), S("Find..."));
    EXPECT_EQ(items.back()->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_F));

    // Triggering the action acts as if it were chosen from the menu; starting the find also
    // unfolds a folded window.
    items.back()->trigger();

    EXPECT_TRUE(FindText().isVisible());
    EXPECT_FALSE(Module1::Collapsed);
}

// The list changes under an open find (another machine, a sync): the matches follow, and the
// selected one stays selected.
TEST_F(FindInTheBar, TheMatchesFollowTheListsChanges) {
    PressCtrlF();
    Type("google");
    Press(Qt::Key_Down);
    ASSERT_EQ(Selected(), S("GoogleMaps https://maps.google.com/"));

    QStringList changed = ListLines();
    // Index 4 puts the new URL line right after the three group lines, keyed as the third URL of
    // the first group.
    changed.insert(4, Line("ZU01 03", "GoogleNews https://news.google.com/"));
    WriteList(changed);
    // Taken at once, as a sync tool's rename of a version of another machine's time is.
    form->ListFile().SetSettleTime(0);
    // With the settle time at zero, FollowFile takes the rewritten file at once instead of
    // waiting. The first group now matches "google" only through the new URL.
    form->ListFile().FollowFile();

    EXPECT_EQ(Shown(), (QStringList{S("Search"), S("  Google https://www.google.com/"),
                                    S("  GoogleMaps https://maps.google.com/"), S("News"),
                                    S("  GoogleNews https://news.google.com/")}));
    EXPECT_EQ(Selected(), S("GoogleMaps https://maps.google.com/"));
    Press(Qt::Key_Return);
    EXPECT_EQ(shell.opened, QStringList{S("https://maps.google.com/")});
}

// The command line, the global key and the desktop's search start the find from outside: the
// window comes up unfolded with the text typed and the best match selected.
TEST_F(FindInTheBar, AFindFromOutsideStartsItWithTheTextTyped) {
    // The window is minimized first, to prove that a find from outside brings it back up.
    form->showMinimized();

    form->FindFromOutside(S("maps"));

    EXPECT_FALSE(form->isMinimized());
    EXPECT_FALSE(Module1::Collapsed);
    EXPECT_EQ(FindText().text(), S("maps"));
    EXPECT_EQ(Selected(), S("GoogleMaps https://maps.google.com/"));
}

} // namespace
