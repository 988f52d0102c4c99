#include "support/Form1Fixture.h"

#include "mainwindow/SessionFollowing.h"
#include "platform/SessionEnd.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "support/FileRights.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <sys/stat.h>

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

    Trigger("f_exit");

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

// The session manager asks for a save also when nothing ends, and before a logout that the user
// may still cancel: the list is written and the program goes on. Only the session's end closes.
TEST_F(Closing, ASaveRequestOfTheSessionWritesTheListAndOnlyTheSessionsEndCloses) {
    WriteList({Line("ZU01", "News")});
    Start();
    platform::SessionEnd session;
    mainwindow::FollowSession(*form, session);
    QSignalSpy unloaded(form.get(), &mainwindow::Form1::Unloaded);
    store::BookmarkNode& group = *form->Bookmarks().Item(1);
    form->Bookmarks().SetText(group, S("Saved"));

    emit session.SaveRequested();

    EXPECT_EQ(store::ReadListLines(ListPath()), (QStringList{Line("ZU01", "Saved"), S("")}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(unloaded.count(), 0);

    form->Bookmarks().SetText(group, S("Ended"));
    emit session.Ending();

    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(store::ReadListLines(ListPath()), (QStringList{Line("ZU01", "Ended"), S("")}));
}

// A list file that can't be opened is a regular file here, which a save could replace.
TEST_F(Closing, ASaveRequestOfTheSessionLeavesAListThatCouldNotBeReadAsItIs) {
    WriteList({Line("ZU01", "News")});
    QFile list(ListPath());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray before = list.readAll();
    list.close();
    const QByteArray path = QFile::encodeName(ListPath());
    ASSERT_EQ(chmod(path.constData(), 0), 0);
    {
        const WithoutFileModeOverride asAnyUser;
        if (list.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "this process reads files whatever their mode";
        Start();
        platform::SessionEnd session;
        mainwindow::FollowSession(*form, session);

        emit session.SaveRequested();
    }
    ASSERT_EQ(chmod(path.constData(), 0644), 0);

    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), before);
}

} // namespace
