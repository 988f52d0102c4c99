/*
 * Tests the About command, which reuses the shared Form2 dialog. The fixture starts the main form,
 * Trigger("h_about") opens the dialog, and Dialog() returns it. The tests check the hidden editing
 * controls and the contact labels. They wait for the printed lines, which appear only after a
 * short delay, then check where the labels sit and that the text is printed again on each
 * activation. The link is checked through the fixture's fake shell. The last test checks that
 * About takes over a dialog that add-group had open.
 */
#include "common/Module1.h"
#include "editing/Form2.h"
#include "help/AboutContent.h"
#include "support/Focus.h"
#include "support/Form1Fixture.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using support::GiveFocus;
using support::S;

using editing::Form2;

// Each test starts from a running main form, so Trigger and Dialog always have a form to act on.
class About : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        Start();
    }
};

// Index 1 is the title line and index 5 the e-mail line; the layout test reads these two positions
// through PrintedTextRect(1) and PrintedTextRect(5).
const QStringList ExpectedLines = {
    S(""), S("             Tarnwick  version ") + S(TARNWICK_VERSION),           S(""), S(""),
    S(""), S("             E-mail :               support@tarnwick.example.com")};

// Below them, the list file in use: the whole path, or its end where the dialog is too narrow.
void ExpectTheLinesWithTheList(const QStringList& printed, const QString& list) {
    // Three lines follow the six fixed ones: a blank, the "List file :" heading and the path, so
    // exactly nine lines are printed and any repeated text fails here.
    ASSERT_EQ(printed.size(), ExpectedLines.size() + 3);
    EXPECT_EQ(printed.mid(0, ExpectedLines.size()), ExpectedLines);
    EXPECT_EQ(printed.mid(ExpectedLines.size(), 2),
              (QStringList{S(""), S("             List file :")}));
    const QString shown = printed.back();
    ASSERT_TRUE(shown.startsWith(S("  "))) << shown.toStdString();
    // When shortened, the line reads "  …" and then the path's tail; mid(3) skips the two spaces
    // and the ellipsis, so "  …/AddressList.dat" passes when the full path ends with
    // "/AddressList.dat".
    EXPECT_TRUE(shown.mid(2) == list ||
                (shown.startsWith(S("  \u2026")) && list.endsWith(shown.mid(3))))
        << shown.toStdString();
    // However the path is cut, its file name must stay visible.
    EXPECT_TRUE(shown.endsWith(S("/AddressList.dat"))) << shown.toStdString();
}

TEST_F(About, ShowsTheContactLabelsAndTheTextWithoutOkOrCancel) {
    Trigger("h_about");

    Form2* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Module1::AboutMode());
    EXPECT_EQ(dialog->windowTitle(), S("About"));
    EXPECT_EQ(dialog->UrlLabel().text(), S("Contact us:"));
    EXPECT_EQ(dialog->LinkLabel().text(), help::MakerAddress);
    EXPECT_EQ(dialog->LinkLabel().cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(dialog->LinkLabel().font().underline());
    // isVisibleTo(dialog) judges each control relative to the dialog, so the check holds whether
    // or not the window itself is shown yet.
    for (QWidget* hidden :
         QList<QWidget*>{&dialog->OkButton(), &dialog->CancelButton(), &dialog->NameField(),
                         &dialog->UrlField(), &dialog->NameLabel(), &dialog->HintLabel(),
                         &dialog->BrowserButton(), &dialog->FavoritesButton()})
        EXPECT_FALSE(hidden->isVisibleTo(dialog)) << hidden->objectName().toStdString();
    // The text is printed after the dialog opens, so the test polls for up to two seconds before
    // reading it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->PrintedLines().isEmpty(); }, 2000));
    ExpectTheLinesWithTheList(dialog->PrintedLines(), form->ListFile().ListPath());
}

// The contact labels read as one line between the title and the e-mail address.
TEST_F(About, TheContactLabelsStandBetweenTheTitleAndTheEmailAddress) {
    Trigger("h_about");
    Form2* dialog = Dialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->PrintedLines().isEmpty(); }, 2000));

    const int titleBottom = dialog->PrintedTextRect(1).bottom();
    const int emailTop = dialog->PrintedTextRect(5).top();
    for (const QLabel* label : {&dialog->UrlLabel(), &dialog->LinkLabel()}) {
        EXPECT_GT(label->geometry().top(), titleBottom) << label->text().toStdString();
        EXPECT_LT(label->geometry().bottom(), emailTop) << label->text().toStdString();
    }
    // Equal y plus ascent means both labels share one baseline, even if their fonts differ.
    EXPECT_EQ(dialog->UrlLabel().y() + dialog->UrlLabel().fontMetrics().ascent(),
              dialog->LinkLabel().y() + dialog->LinkLabel().fontMetrics().ascent());
}

TEST_F(About, EachActivationPrintsTheTextOnceOnAClearedSurface) {
    Trigger("h_about");
    Form2* dialog = Dialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->PrintedLines().isEmpty(); }, 2000));

    // Each round moves focus away and back; if the lines piled up instead of being reprinted, the
    // nine-line size check would fail.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(GiveFocus(*form));
        ASSERT_TRUE(GiveFocus(*dialog));
        ExpectTheLinesWithTheList(dialog->PrintedLines(), form->ListFile().ListPath());
    }
}

TEST_F(About, TheLinkOpensTheMakersAddressAndTheDialogStays) {
    Trigger("h_about");
    Form2* dialog = Dialog();

    QTest::mouseClick(&dialog->LinkLabel(), Qt::LeftButton);

    // The fake shell records each address it is asked to open; one click must open the link
    // exactly once.
    EXPECT_EQ(shell.opened, QStringList{help::MakerAddress});
    // The same dialog object is still current, so clicking the link did not close it.
    EXPECT_EQ(Dialog(), dialog);
}

TEST_F(About, ChosenWhileAddGroupWaitsItTakesTheDialogOverAndNothingIsAdded) {
    const int before = form->Bookmarks().Count();
    // WhileWaiting runs the lambda while the add-group dialog is open, and a name is typed so that
    // an add would be noticeable.
    WhileWaiting("e_addgroup", [&](Form2& dialog) {
        dialog.NameField().setText(S("Unwanted"));
        Trigger("h_about");
        // About reuses the open dialog rather than opening another, and it switches the mode away
        // from add-group.
        EXPECT_EQ(Dialog(), &dialog);
        EXPECT_TRUE(Module1::AboutMode());
        EXPECT_FALSE(Module1::AddGroupMode());
        dialog.close();
    });

    // An unchanged count shows that "Unwanted" was not added once About took the dialog over.
    EXPECT_EQ(form->Bookmarks().Count(), before);
    EXPECT_FALSE(Module1::AboutMode());
}

} // namespace
