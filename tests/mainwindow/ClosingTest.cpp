#include "support/Form1Fixture.h"

#include "store/Keys.h"
#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

using support::Line;
using support::S;

using Closing = Form1Fixture;

TEST_F(Closing, TheCloseBoxWritesTheDefaultListOnFirstStart) {
    Start();
    QSignalSpy unloaded(form.get(), &mainwindow::Form1::Unloaded);

    form->close();

    EXPECT_EQ(unloaded.count(), 1);
    const auto lines = store::ReadListLines(ListPath());
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), 8);
    EXPECT_EQ(lines->front(), Line("ZU01", "MostUsedURLs"));
    EXPECT_EQ(lines->at(6), Line("ZU02 01", "Google https://www.google.com/"));
}

TEST_F(Closing, ExitWritesTheChangedTreeOnce) {
    WriteList({Line("ZU01", "News")});
    Start();
    form->Bookmarks().SetText(*form->Bookmarks().Item(1), S("Changed"));
    QSignalSpy unloaded(form.get(), &mainwindow::Form1::Unloaded);

    Find<QAction>("f_exit").trigger();

    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(store::ReadListLines(ListPath()), (QStringList{Line("ZU01", "Changed"), S("")}));

    // A second request to close, say from the session's end, writes nothing more.
    ASSERT_TRUE(QFile::remove(ListPath()));
    form->close();
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(QFile::exists(ListPath()));
}

TEST_F(Closing, AListFileThatCouldNotBeReadIsNeverOverwritten) {
    ASSERT_TRUE(QDir(folder.path()).mkpath(S("AddressList.dat/keep")));
    Start();
    EXPECT_EQ(form->Bookmarks().Count(), 0);

    form->close();

    EXPECT_TRUE(QFileInfo(folder.filePath(S("AddressList.dat/keep"))).isDir());
}

} // namespace
