/*
 * Tests how the main window starts and lays itself out: the default list shown folded at the top
 * right of the screen, and which first group is expanded for small lists. It also covers folding
 * and unfolding with the picture button, where the URL bar, picture and tree sit when the window
 * is widened, and when the window returns to the top right on getting the focus back. Sizes and
 * positions are compared in twips through the platform twips helpers, with OnePixel as the allowed
 * rounding error between twips and pixels.
 */
#include "support/Form1Fixture.h"

#include "common/Module1.h"
#include "editing/Form2.h"
#include "import/Form3.h"
#include "platform/forms/Twips.h"
#include "store/Keys.h"
#include "support/Focus.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace {

using support::GiveFocus;
using support::Line;
using support::S;

namespace twips = platform::twips;

using StartUp = Form1Fixture;

// No list is written before Start here. Folded means the central widget is exactly as tall as the
// URL bar, and only the first group starts expanded, in both the model and the view.
TEST_F(StartUp, FirstStartShowsTheDefaultListFoldedAtTheTopRight) {
    Start();

    EXPECT_EQ(Find<QLineEdit>("Text1").text(), S("AOL https://www.aol.com/"));
    EXPECT_EQ(OuterTop(), 0);
    // The window's right edge is expected 400 twips in from the screen's right: left = screen
    // width − window width − 400, within a pixel.
    EXPECT_NEAR(OuterLeft(), twips::ScreenWidth() - OuterWidth() - 400, OnePixel);
    EXPECT_TRUE(Module1::Collapsed);
    EXPECT_EQ(form->centralWidget()->height(), Find<QWidget>("Text1").height());
    EXPECT_EQ(form->windowTitle(), S("Tarnwick"));

    const store::BookmarkNode& first = *form->Bookmarks().Item(1);
    EXPECT_EQ(first.Text(), S("MostUsedURLs"));
    EXPECT_TRUE(first.Expanded());
    EXPECT_TRUE(Find<QTreeView>("TreeView1").isExpanded(form->Bookmarks().IndexOf(first)));
    EXPECT_FALSE(form->Bookmarks().Item(2)->Expanded());
}

TEST_F(StartUp, RecordsTheProgramFolderAndItsHelpFile) {
    Start();

    // AppFolder is stored with a trailing slash, while the help file path is joined to the folder
    // with a separator.
    EXPECT_EQ(Module1::AppFolder, folder.path() + u'/');
    EXPECT_EQ(program.HelpFile(), folder.path() + S("/help.chm"));
}

// One case: the list lines, the expected URL bar text, and whether Item 1 ends up expanded;
// PrintTo makes gtest print a case by its name.
struct SmallListCase {
    const char* name;
    QStringList lines;
    const char* urlBar;
    bool firstGroupExpanded;

    friend void PrintTo(const SmallListCase& c, std::ostream* out) { *out << c.name; }
};

class SmallLists : public Form1Fixture, public testing::WithParamInterface<SmallListCase> {};

// For an empty tree, Item(1) is null, so it is checked before Expanded is read.
TEST_P(SmallLists, ExpandTheFirstGroupOnlyWhenTheTreeHoldsMoreThanOneNode) {
    WriteList(GetParam().lines);
    Start();

    EXPECT_EQ(Find<QLineEdit>("Text1").text(), S(GetParam().urlBar));
    const store::BookmarkNode* first = form->Bookmarks().Item(1);
    EXPECT_EQ(first != nullptr && first->Expanded(), GetParam().firstGroupExpanded);
    EXPECT_TRUE(Module1::Collapsed);
}

INSTANTIATE_TEST_SUITE_P(Form1, SmallLists,
                         testing::Values(SmallListCase{"EmptyTree", {}, "", false},
                                         SmallListCase{"OneGroup", {Line("ZU01", "A")}, "", false},
                                         SmallListCase{"FirstGroupWithoutUrls",
                                                       {Line("ZU01", "A"), Line("ZU02", "B"),
                                                        Line("ZU02 01", "b http://b")},
                                                       "",
                                                       true},
                                         SmallListCase{"FirstGroupsFirstUrl",
                                                       {Line("ZU01", "A"),
                                                        Line("ZU01 02", "second http://2"),
                                                        Line("ZU01 01", "first http://1")},
                                                       "first http://1",
                                                       true}),
                         [](const testing::TestParamInfo<SmallListCase>& param) {
                             // Each instantiation is named after its case, so a failure reads as
                             // Form1/SmallLists.EmptyTree and the like.
                             return std::string(param.param.name);
                         });

using CollapseToggle = Form1Fixture;

TEST_F(CollapseToggle, TwoClicksUnfoldToTheTreeAndFoldBackToTheUrlBar) {
    Start();
    const int foldedHeight = OuterHeight();

    ClickPicture();

    EXPECT_FALSE(Module1::Collapsed);
    EXPECT_NEAR(OuterHeight(), 3690, OnePixel);
    // The expected tree height is 3690 − 270 − 800 = 2620 twips, allowed two pixels because two
    // sizes are each rounded to pixels.
    EXPECT_NEAR(Measure("TreeView1", twips::Height), 3690 - 270 - 800, 2 * OnePixel);
    EXPECT_TRUE(Find<QTreeView>("TreeView1").isVisible());

    ClickPicture();

    EXPECT_TRUE(Module1::Collapsed);
    EXPECT_EQ(OuterHeight(), foldedHeight);
    EXPECT_EQ(form->centralWidget()->height(), Find<QWidget>("Text1").height());
}

TEST_F(CollapseToggle, UnfoldingExpandsTheFirstGroupAgain) {
    Start();
    store::BookmarkTree& tree = form->Bookmarks();
    // The first group is folded first, so the test proves that unfolding sets its expansion back.
    tree.SetExpanded(*tree.Item(1), false);

    ClickPicture();

    EXPECT_TRUE(tree.Item(1)->Expanded());
}

TEST_F(CollapseToggle, AnEmptyTreeUnfoldsAndNothingElseHappens) {
    WriteList({});
    Start();

    ClickPicture();

    // An empty tree still unfolds to the full 3690 twips, and the click adds no nodes.
    EXPECT_NEAR(OuterHeight(), 3690, OnePixel);
    EXPECT_EQ(form->Bookmarks().Count(), 0);
}

using Layout = Form1Fixture;

TEST_F(Layout, WideningKeepsTheBarFullWidthAndThePictureAtItsRightEnd) {
    Start();
    ClickPicture();
    const QWidget& bar = Find<QWidget>("Text1");
    const QWidget& picture = Find<QWidget>("Picture1");
    const int pictureFromTheRightEnd = bar.geometry().right() - picture.x();

    form->resize(form->width() + 200, form->height());
    // Pending events are processed so the layout triggered by the resize is applied before
    // anything is measured.
    QCoreApplication::processEvents();

    const int clientWidth = twips::FromPixels(form->centralWidget()->width());
    EXPECT_NEAR(Measure("Text1", twips::Width), clientWidth, OnePixel);
    EXPECT_NEAR(bar.geometry().right() - picture.x(), pictureFromTheRightEnd, 1);
    EXPECT_NEAR(Measure("TreeView1", twips::Width), OuterWidth(), OnePixel);
    // The expected left of -120 twips goes through pixels and back, so it carries the same
    // rounding as the measured value.
    EXPECT_EQ(Measure("TreeView1", twips::Left), twips::FromPixels(twips::ToPixels(-120)));
}

TEST_F(Layout, ThePictureButtonSitsInsideTheRightEndOfTheUrlBar) {
    Start();
    const QWidget& bar = Find<QWidget>("Text1");
    const QWidget& picture = Find<QWidget>("Picture1");

    // The picture lies vertically within the bar and horizontally in its right half, left of the
    // bar's right edge.
    EXPECT_GT(picture.y(), bar.y());
    EXPECT_LE(picture.geometry().bottom(), bar.geometry().bottom());
    EXPECT_LT(picture.x(), bar.geometry().right());
    EXPECT_GT(picture.x(), bar.x() + bar.width() / 2);
}

// The window comes back to the top right when it gets the focus back from the item dialog or
// the pick list window. A file dialog of Backup or Restore is a window of the program too, but
// the window stays where the user moved it.
TEST_F(Layout, ComesBackToTheTopRightFromTheItemDialogOrThePickListWindowOnly) {
    // The real file dialog takes the focus and, when it closes, gives it back to the main window.
    fileDialog.whileOpen = [this] {
        // A real QDialog takes the focus and gives it back, so the form sees the same activation a
        // file dialog would cause.
        QDialog fileDialogWindow;
        fileDialogWindow.show();
        ASSERT_TRUE(GiveFocus(fileDialogWindow));
        ASSERT_TRUE(GiveFocus(*form));
    };
    // Each case names the window visited, how to reach it, and whether the form must return to the
    // top right afterwards.
    const struct {
        const char* from;
        std::function<void()> visit;
        bool comesBack;
    } cases[] = {
        {"the item dialog",
         [this] {
             Trigger("h_about");
             ASSERT_TRUE(GiveFocus(*Dialog()));
         },
         true},
        {"the pick list window",
         [this] {
             form->Picks().Open(false);
             ASSERT_TRUE(GiveFocus(*form->Picks().Loaded()));
         },
         true},
        {"the Backup file dialog", [this] { Trigger("f_backup"); }, false},
        {"the Restore file dialog", [this] { Trigger("f_restore"); }, false},
    };
    for (const auto& row : cases) {
        // Each row rebuilds the form and resets the Module1 state, so the fold state and position
        // left by the previous row do not carry over.
        form.reset();
        Module1::Reset();
        Start();
        ASSERT_TRUE(GiveFocus(*form)) << row.from;
        // Moving to (100, 200) first makes a return to the top right visible, and gives the
        // position a file dialog case must keep.
        form->move(100, 200);
        const QPoint moved = form->frameGeometry().topLeft();

        row.visit();
        ASSERT_TRUE(GiveFocus(*form)) << row.from;

        if (row.comesBack) {
            EXPECT_EQ(OuterTop(), 0) << row.from;
            EXPECT_NEAR(OuterLeft(), twips::ScreenWidth() - OuterWidth() - 400, OnePixel)
                << row.from;
        } else {
            EXPECT_EQ(form->frameGeometry().topLeft(), moved) << row.from;
        }
    }
}

} // namespace
