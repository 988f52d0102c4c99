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

class About : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        Start();
    }
};

const QStringList ExpectedLines = {
    S(""), S("             Tarnwick  version ") + S(TARNWICK_VERSION),           S(""), S(""),
    S(""), S("             E-mail :               support@tarnwick.example.com")};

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
    for (QWidget* hidden :
         QList<QWidget*>{&dialog->OkButton(), &dialog->CancelButton(), &dialog->NameField(),
                         &dialog->UrlField(), &dialog->NameLabel(), &dialog->HintLabel(),
                         &dialog->BrowserButton(), &dialog->FavoritesButton()})
        EXPECT_FALSE(hidden->isVisibleTo(dialog)) << hidden->objectName().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->PrintedLines().isEmpty(); }, 2000));
    EXPECT_EQ(dialog->PrintedLines(), ExpectedLines);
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
    EXPECT_EQ(dialog->UrlLabel().y() + dialog->UrlLabel().fontMetrics().ascent(),
              dialog->LinkLabel().y() + dialog->LinkLabel().fontMetrics().ascent());
}

TEST_F(About, EachActivationPrintsTheTextOnceOnAClearedSurface) {
    Trigger("h_about");
    Form2* dialog = Dialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->PrintedLines().isEmpty(); }, 2000));

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(GiveFocus(*form));
        ASSERT_TRUE(GiveFocus(*dialog));
        EXPECT_EQ(dialog->PrintedLines(), ExpectedLines);
    }
}

TEST_F(About, TheLinkOpensTheMakersAddressAndTheDialogStays) {
    Trigger("h_about");
    Form2* dialog = Dialog();

    QTest::mouseClick(&dialog->LinkLabel(), Qt::LeftButton);

    EXPECT_EQ(shell.opened, QStringList{help::MakerAddress});
    EXPECT_EQ(Dialog(), dialog);
}

TEST_F(About, ChosenWhileAddGroupWaitsItTakesTheDialogOverAndNothingIsAdded) {
    const int before = form->Bookmarks().Count();
    WhileWaiting("e_addgroup", [&](Form2& dialog) {
        dialog.NameField().setText(S("Unwanted"));
        Trigger("h_about");
        EXPECT_EQ(Dialog(), &dialog);
        EXPECT_TRUE(Module1::AboutMode());
        EXPECT_FALSE(Module1::AddGroupMode());
        dialog.close();
    });

    EXPECT_EQ(form->Bookmarks().Count(), before);
    EXPECT_FALSE(Module1::AboutMode());
}

} // namespace
