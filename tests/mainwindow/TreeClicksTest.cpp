/*
 * Tests mouse clicks in the main window's tree. A plain left click on an address opens it through
 * the shell, shows the item's text in Text1 and sets Module1::Collapsed. Other buttons and Ctrl
 * alone select without opening. Clicks on groups and on expansion marks count as no node click. A
 * right press on the empty area sets Module1::RightButtonDown, which spoils and is cleared by the
 * next node click.
 */
#include "support/Form1Fixture.h"

#include "common/Module1.h"
#include "store/Keys.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace {

using support::Line;
using support::S;

class TreeClicks : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        WriteList({Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU01 01", "A http://a/"),
                   Line("ZU01 02", "B http://b/")});
        // Item indexes follow the list's line order, as the tests use them: 2 is the group Tools,
        // 3 is A and 4 is B.
        Start();
        // After this click Module1::Collapsed is false, which the tests that expect no folding
        // rely on.
        ClickPicture();
    }

    const store::BookmarkNode& Node(int index) const { return *form->Bookmarks().Item(index); }
    QString UrlBarText() const { return Find<QLineEdit>("Text1").text(); }
};

TEST_F(TreeClicks, APlainClickOnAUrlOpensItAndFoldsTheWindow) {
    ClickNode(Node(4));

    EXPECT_EQ(shell.opened, QStringList{S("http://b/")});
    EXPECT_EQ(UrlBarText(), S("B http://b/"));
    EXPECT_TRUE(Module1::Collapsed);
}

struct ModifiedClick {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    bool opens;

    // Lets gtest print the case's name in failure messages instead of the struct's bytes.
    friend void PrintTo(const ModifiedClick& c, std::ostream* out) { *out << c.name; }
};

class ModifiedClicks : public TreeClicks, public testing::WithParamInterface<ModifiedClick> {};

// Ctrl alone blocks the opening, but Ctrl together with Shift or Alt does not. In every case the
// node is selected, and both flags are cleared after the click.
TEST_P(ModifiedClicks, OpenOnlyWithTheLeftButtonAndWithoutCtrlAlone) {
    ClickNode(Node(3), GetParam().button, GetParam().modifiers);

    EXPECT_EQ(!shell.opened.isEmpty(), GetParam().opens);
    EXPECT_EQ(Module1::Collapsed, GetParam().opens);
    EXPECT_EQ(form->Bookmarks().SelectedItem(), &Node(3));
    EXPECT_FALSE(Module1::RightButtonDown);
    EXPECT_FALSE(Module1::CtrlDown);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, ModifiedClicks,
    testing::Values(ModifiedClick{"Left", Qt::LeftButton, Qt::NoModifier, true},
                    ModifiedClick{"Right", Qt::RightButton, Qt::NoModifier, false},
                    ModifiedClick{"CtrlLeft", Qt::LeftButton, Qt::ControlModifier, false},
                    ModifiedClick{"CtrlShiftLeft", Qt::LeftButton,
                                  Qt::ControlModifier | Qt::ShiftModifier, true},
                    ModifiedClick{"CtrlAltLeft", Qt::LeftButton,
                                  Qt::ControlModifier | Qt::AltModifier, true},
                    ModifiedClick{"ShiftLeft", Qt::LeftButton, Qt::ShiftModifier, true}),
    [](const testing::TestParamInfo<ModifiedClick>& param) {
        // Names each instance after the case, for example
        // ModifiedClicks.OpenOnlyWithTheLeftButtonAndWithoutCtrlAlone/CtrlLeft.
        return std::string(param.param.name);
    });

TEST_F(TreeClicks, ACtrlClickOnAnAlreadySelectedUrlKeepsItSelected) {
    // Node gives a const reference, while Select takes a non-const node.
    form->Bookmarks().Select(const_cast<store::BookmarkNode&>(Node(3)));

    // This Ctrl click opens nothing and must not take the selection away from the node that
    // already holds it.
    ClickNode(Node(3), Qt::LeftButton, Qt::ControlModifier);

    EXPECT_EQ(form->Bookmarks().SelectedItem(), &Node(3));
}

TEST_F(TreeClicks, AClickOnAGroupChangesNothing) {
    const QString before = UrlBarText();

    ClickNode(Node(2));

    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(UrlBarText(), before);
    EXPECT_FALSE(Module1::Collapsed);
}

TEST_F(TreeClicks, ARightPressOnTheEmptyAreaSpoilsOnlyTheNextNodeClick) {
    auto& tree = Find<QTreeView>("TreeView1");
    // Three pixels above the viewport's bottom, at its middle, lies below the four rows; the
    // assertion makes sure no item is there.
    const QPoint empty(tree.viewport()->width() / 2, tree.viewport()->height() - 3);
    ASSERT_FALSE(tree.indexAt(empty).isValid());

    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, empty);
    EXPECT_TRUE(Module1::RightButtonDown);

    // The first node click after the press opens nothing and clears the flag, so the second click
    // opens normally.
    ClickNode(Node(3));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(Module1::RightButtonDown);

    ClickNode(Node(3));
    EXPECT_EQ(shell.opened, QStringList{S("http://a/")});
}

TEST_F(TreeClicks, AClickOnAGroupsExpansionMarkIsNoNodeClick) {
    auto& tree = Find<QTreeView>("TreeView1");
    const QModelIndex tools = form->Bookmarks().IndexOf(Node(2));
    const QRect row = tree.visualRect(tools);
    // The mark lies left of the row's rectangle: with the row starting at x 40 and an indentation
    // of 20, it is clicked at x 30.
    const QPoint mark(row.left() - tree.indentation() / 2, row.center().y());
    // Node clicks clear CtrlDown, so if the flag is still set afterwards, the click on the mark
    // was not handled as a node click.
    Module1::CtrlDown = true;

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, mark);

    EXPECT_TRUE(Module1::CtrlDown);
    EXPECT_FALSE(Module1::Collapsed);
}

} // namespace
