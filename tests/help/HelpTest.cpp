/*
 * Tests that the help command and F1 hand one fixed command line to the fixture's program starter,
 * whatever the current folder is. The desktop starter turns that line into a request to open
 * help.html beside the program through the shell. A final test checks that the help page file
 * exists.
 */
#include "platform/DesktopProgramStarter.h"
#include "support/FakeProgram.h"
#include "support/FakeShell.h"
#include "support/Form1Fixture.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QTest>

namespace {

using support::S;

using HelpCommand = Form1Fixture;

TEST_F(HelpCommand, TheMenuItemAndF1StartTheHelpViewerCommandLine) {
    Start();

    Trigger("h_help");
    QTest::keyClick(form.get(), Qt::Key_F1);

    // Both routes record the same line, so the list holds two equal entries.
    EXPECT_EQ(starter.started, QStringList(2, S("hh.exe help.chm")));
}

TEST_F(HelpCommand, TheCommandLineDoesNotDependOnTheCurrentFolder) {
    Start();
    const QString before = QDir::currentPath();
    // Moving to the temp folder shows that the command line is not built from the current folder.
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));

    Trigger("h_help");

    // The folder is restored before the check, so a failure still leaves later tests in the
    // original folder.
    QDir::setCurrent(before);
    EXPECT_EQ(starter.started, QStringList{S("hh.exe help.chm")});
}

// Without an HTML Help viewer, the help viewer's command line shows the help page that lies
// beside the program.
TEST(DesktopProgramStarter, ShowsTheHelpPageBesideTheProgramForTheHelpViewer) {
    support::FakeProgram program(S("/opt/tarnwick"));
    support::FakeShell shell;
    platform::DesktopProgramStarter starter(program, shell);

    starter.Start(S("hh.exe help.chm"));
    // The upper-case program name gives the same result as the lower-case one.
    starter.Start(S("HH.EXE help.chm"));

    // The page's path is the fake program's folder joined with help.html.
    EXPECT_EQ(shell.opened, QStringList(2, S("/opt/tarnwick/help.html")));
}

TEST(HelpPage, IsShippedBesideTheProgram) {
    EXPECT_TRUE(QFile::exists(S(TARNWICK_HELP_PAGE))) << TARNWICK_HELP_PAGE;
}

} // namespace
