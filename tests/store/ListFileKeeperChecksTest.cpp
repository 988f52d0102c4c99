// What lands beside the list or in its place is checked before it is believed: a conflict copy
// or a version that is no list, not whole, not settled or no regular file is never merged, and
// a list file that holds no list is never written over.
#include "ListFileKeeperFixture.h"
#include "store/Keys.h"
#include "support/FileRights.h"
#include "support/FileSizeLimit.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using keepertest::ListFileKeeper;
using keepertest::NewsAndTools;
using support::Line;
using support::S;

const char* const CopyName = "AddressList.sync-conflict-20261213-104530-ABCDEFG.dat";

bool HasLineWith(const QSignalSpy& reported, const QString& part) {
    return std::any_of(reported.begin(), reported.end(), [&](const QList<QVariant>& line) {
        return line.front().toString().contains(part);
    });
}

// A careless peer or another program sets down something with a copy's name that is no list: it
// stays where it is, unmerged, and the error stream names it once with the reason.
TEST_F(ListFileKeeper, WhatIsNoListWithACopysNameIsLeftWhereItIsAndNamed) {
    support::WriteListFileLines(Path("private.dat"),
                                {Line("ZU01", "Private"), Line("ZU01 01", "P http://p.example/")});
    struct Case {
        const char* name;
        const char* reason;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"an empty file", "it is empty",
         [](const QString& path) { support::WriteBytes(path, {}); }},
        {"a text file", "it holds no list lines",
         [](const QString& path) { support::WriteBytes(path, "just some text\n"); }},
        {"a copy cut inside a line", "it stops inside a line",
         [](const QString& path) {
             support::WriteListFileLines(path, NewsAndTools);
             support::WriteBytes(path, support::ReadBytes(path).chopped(3));
         }},
        {"a link to a private list", "it is a link",
         [&](const QString& path) { ASSERT_TRUE(QFile::link(Path("private.dat"), path)); }},
        {"a pipe", "it is not a regular file",
         [](const QString& path) {
             ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         }},
        {"a folder", "it is not a regular file",
         [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }}};
    for (const Case& c : cases) {
        support::WriteListFileLines(Path(), NewsAndTools);
        store::ListFileKeeper keeper(tree, files, clock);
        keeper.SetSettleTime(0);
        keeper.Load(Path());
        QSignalSpy reported(&keeper, &store::ListFileKeeper::Reported);
        c.make(Path(CopyName));

        keeper.FollowFile();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); })) << c.name;
        keeper.FollowFile();

        EXPECT_EQ(LinesOfTree(), NewsAndTools + QStringList{QString()}) << c.name;
        EXPECT_EQ(store::ReadListLines(Path()), NewsAndTools + QStringList{QString()}) << c.name;
        EXPECT_TRUE(QFileInfo(Path(CopyName)).exists() || QFileInfo(Path(CopyName)).isSymLink())
            << c.name;
        EXPECT_TRUE(WaitingEventsRan());
        EXPECT_EQ(reported.count(), 1) << c.name;
        EXPECT_TRUE(HasLineWith(reported, Path(CopyName) + S(" is left where it is"))) << c.name;
        EXPECT_TRUE(HasLineWith(reported, S(c.reason))) << c.name;
        tree.Clear();
        QDir(Path(CopyName)).removeRecursively();
        QFile::remove(Path(CopyName));
    }
}

// A copy that another program is still writing (a plain copy, a network share) is read only once
// it has stood unchanged a moment: read half way, it would delete what it does not hold yet.
TEST_F(ListFileKeeper, ACopyStillBeingWrittenIsMergedOnlyOnceItHasSettled) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(400);
    keeper.Load(Path());
    // This machine's write: the other machine's copy is based on the version before it.
    tree.AddRoot(S("ZU03"), S("Mine"));
    ASSERT_TRUE(FileFollowsTree());
    support::WriteListFileLines(Path(CopyName), NewsAndTools + QStringList{Line("ZU03", "Theirs")});
    const QByteArray whole = support::ReadBytes(Path(CopyName));
    // Cut at a line end: a whole list of its own, which lacks the rest and would delete it.
    support::WriteBytes(Path(CopyName), whole.first(whole.indexOf(support::Scrambled("\r\n")) + 2));

    keeper.FollowFile();
    QTest::qWait(100);
    support::WriteBytes(Path(CopyName), whole);
    EXPECT_EQ(LinesOfTree().size(), NewsAndTools.size() + 2);

    const QStringList merged = {Line("ZU01", "News"),
                                Line("ZU02", "Tools"),
                                Line("ZU03", "Mine"),
                                Line("ZU04", "Theirs"),
                                Line("ZU01 01", "A http://a.example/"),
                                Line("ZU02 01", "T http://t.example/")};
    EXPECT_TRUE(TreeBecomes(merged));
    EXPECT_FALSE(QFileInfo::exists(Path(CopyName)));
}

// A conflict copy of an older write of this machine's own (which the sync tool may still be
// setting aside when a newer version has come) holds nothing new: it is not merged, where a merge
// would take it for a version made after the list's and undo what came since. It is moved out
// after the grace.
TEST_F(ListFileKeeper, ACopyOfAnOlderWriteOfThisMachineIsNotMerged) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.SetConflictCopyGrace(300);
    keeper.Load(Path());
    // This machine deletes T; the other machine's version brings it back beside an X of its
    // own; this machine deletes T once more.
    tree.Remove(4);
    ASSERT_TRUE(FileFollowsTree());
    const QByteArray older = support::ReadBytes(Path());
    ReplaceByRename(Path(),
                    {Line("ZU01", "News"), Line("ZU02", "Tools"),
                     Line("ZU01 01", "A http://a.example/"), Line("ZU01 02", "X http://x.example/"),
                     Line("ZU02 01", "T http://t.example/")});
    keeper.FollowFile();
    tree.Remove(5);
    ASSERT_TRUE(FileFollowsTree());
    const QStringList now = LinesOfTree();

    support::WriteBytes(Path(CopyName), older);
    keeper.FollowFile();

    EXPECT_EQ(LinesOfTree(), now);
    EXPECT_EQ(store::ReadListLines(Path()), now);
    EXPECT_TRUE(QFileInfo::exists(Path(CopyName)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(Path(CopyName)); }));
    EXPECT_EQ(LinesOfTree(), now);
}

// The other machine's version of the list: one with an X of its own.
const QStringList WithX = {
    Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU01 01", "A http://a.example/"),
    Line("ZU01 02", "X http://x.example/"), Line("ZU02 01", "T http://t.example/")};

// The other machine may write anew, as its edits made it, a version that this machine took in
// from it before: the copy of it is that machine's news, merged at once against the version that
// both had last.
TEST_F(ListFileKeeper, ACopyOfAVersionTakenInBeforeIsMergedAsTheOtherMachinesNews) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.SetConflictCopyGrace(60000);
    keeper.Load(Path());
    ReplaceByRename(Path(), WithX);
    keeper.FollowFile();
    ReplaceByRename(Path(), WithX + QStringList{Line("ZU02 02", "Y http://y.example/")});
    keeper.FollowFile();
    ASSERT_TRUE(TreeBecomes(WithX + QStringList{Line("ZU02 02", "Y http://y.example/")}));
    // This machine adds a group while the other deletes Y, which makes its list the one it sent
    // before.
    tree.AddRoot(S("ZU03"), S("Mine"));
    ASSERT_TRUE(FileFollowsTree());

    support::WriteListFileLines(Path(CopyName), WithX);
    keeper.FollowFile();

    EXPECT_TRUE(
        TreeBecomes({Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU03", "Mine"),
                     Line("ZU01 01", "A http://a.example/"), Line("ZU01 02", "X http://x.example/"),
                     Line("ZU02 01", "T http://t.example/")}));
    EXPECT_TRUE(FileFollowsTree());
    EXPECT_FALSE(QFileInfo::exists(Path(CopyName)));
}

// A conflict copy of the very version that the list file holds (the other machine's merge made
// the same bytes) brings nothing: what was changed here since stays, and the copy goes.
TEST_F(ListFileKeeper, ACopyOfTheVersionTheListHoldsBringsNothingBack) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.SetConflictCopyGrace(60000);
    keeper.Load(Path());
    ReplaceByRename(Path(), WithX);
    keeper.FollowFile();
    ASSERT_TRUE(TreeBecomes(WithX));

    tree.Remove(4);
    support::WriteListFileLines(Path(CopyName), WithX);
    keeper.FollowFile();

    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(Path(CopyName)); }));
    EXPECT_EQ(LinesOfTree(), NewsAndTools + QStringList{QString()});
    EXPECT_TRUE(FileFollowsTree());
}

// A text file, or a list of another scramble key, in the list's place (moved there, or named with
// --list): the bar keeps the bookmarks it shows, writes nothing there, and says "not a list";
// the exit then asks where to save.
TEST_F(ListFileKeeper, AFileThatHoldsNoListIsNeverWrittenOver) {
    const QByteArray text = "export PATH=$HOME/bin:$PATH\nalias ll='ls -l'\n";
    QByteArray otherKey;
    for (const char byte : QByteArray("ZU01\\*\\News\r\nZU01 01\\*\\A http://a.example/\r\n"))
        otherKey += static_cast<char>(byte ^ 0x33);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {{"a text file", text}, {"a list of another key", otherKey}};
    for (const Case& c : cases) {
        // At the start: the default list shows.
        support::WriteBytes(Path(), c.bytes);
        {
            store::ListFileKeeper keeper(tree, files, clock);
            keeper.SetSettleTime(0);
            EXPECT_EQ(keeper.Load(Path()), store::ListFileLoad::NotAList) << c.name;
            EXPECT_EQ(keeper.Status(), S("not a list")) << c.name;
            EXPECT_EQ(tree.Count(), 7) << c.name;
            tree.AddRoot(S("ZU05"), S("Added"));
            EXPECT_FALSE(keeper.Save()) << c.name;
            EXPECT_TRUE(keeper.HasUnsavedChanges()) << c.name;
            EXPECT_EQ(support::ReadBytes(Path()), c.bytes) << c.name;
        }
        tree.Clear();

        // While the bar runs: the list is renamed over by a link to such a file elsewhere.
        support::WriteListFileLines(Path(), NewsAndTools);
        support::WriteBytes(Path("bashrc"), c.bytes);
        store::ListFileKeeper keeper(tree, files, clock);
        keeper.SetSettleTime(0);
        keeper.Load(Path());
        ASSERT_TRUE(QFile::link(Path("bashrc"), Path("link.tmp")));
        ASSERT_EQ(std::rename(QFile::encodeName(Path("link.tmp")).constData(),
                              QFile::encodeName(Path()).constData()),
                  0);
        keeper.FollowFile();
        tree.AddRoot(S("ZU03"), S("Added"));
        EXPECT_FALSE(keeper.Save()) << c.name;
        EXPECT_EQ(keeper.Status(), S("not a list")) << c.name;
        EXPECT_EQ(LinesOfTree().size(), NewsAndTools.size() + 2) << c.name;
        EXPECT_EQ(support::ReadBytes(Path("bashrc")), c.bytes) << c.name;
        EXPECT_TRUE(keeper.Rescue().has_value()) << c.name;
        EXPECT_EQ(support::ReadBytes(Path("bashrc")), c.bytes) << c.name;
        tree.Clear();
        QFile::remove(Path());
    }
}

// A pipe or a huge file in the list's place is no list to read: the start and a look at it
// neither wait nor fill the memory, and the file is left as it is.
TEST_F(ListFileKeeper, APipeOrAHugeFileAsTheListIsNotRead) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {{"a pipe",
                           [](const QString& path) {
                               ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                           }},
                          {"a huge sparse file",
                           [](const QString& path) {
                               QFile file(path);
                               ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                               ASSERT_TRUE(file.resize(qint64(100) * 1024 * 1024 * 1024));
                           }},
                          {"a link to /dev/zero", [](const QString& path) {
                               ASSERT_TRUE(QFile::link(S("/dev/zero"), path));
                           }}};
    for (const Case& c : cases) {
        // At the start.
        c.make(Path());
        QElapsedTimer timer;
        timer.start();
        {
            store::ListFileKeeper keeper(tree, files, clock);
            keeper.SetSettleTime(0);
            EXPECT_EQ(keeper.Load(Path()), store::ListFileLoad::Unreadable) << c.name;
            EXPECT_EQ(keeper.Status(), S("the list can't be read")) << c.name;
            tree.AddRoot(S("ZU01"), S("Added"));
            EXPECT_FALSE(keeper.Save()) << c.name;
        }
        tree.Clear();
        QFile::remove(Path());

        // Moved into the list's place while the bar runs.
        support::WriteListFileLines(Path(), NewsAndTools);
        store::ListFileKeeper keeper(tree, files, clock);
        keeper.SetSettleTime(0);
        keeper.Load(Path());
        ASSERT_TRUE(QFile::remove(Path()));
        c.make(Path());
        keeper.FollowFile();
        tree.AddRoot(S("ZU03"), S("Added"));
        EXPECT_FALSE(keeper.Save()) << c.name;
        EXPECT_LT(timer.elapsed(), 5000) << c.name;
        EXPECT_EQ(LinesOfTree().size(), NewsAndTools.size() + 2) << c.name;
        const QFileInfo left(Path());
        EXPECT_TRUE(left.isSymLink() || !left.isFile() || left.size() > store::MaxListFileBytes)
            << c.name;
        tree.Clear();
        QFile::remove(Path());
    }
}

// Two versions that each stay within 99 groups may make more together: what the merge leaves
// out is said in the caption and on the error stream, and both versions are in the backups.
TEST_F(ListFileKeeper, WhatAMergeLeavesOutIsSaid) {
    QStringList lines;
    for (int group = 1; group <= 98; ++group)
        lines << Line(qPrintable(store::GroupKey(group)), qPrintable(S("G%1").arg(group)));
    support::WriteListFileLines(Path(), lines);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());
    QSignalSpy reported(&keeper, &store::ListFileKeeper::Reported);

    // Another machine adds a group; this one adds one too, before it sees the other's.
    support::WriteListFileLines(Path(), lines + QStringList{Line("ZU99", "Theirs")});
    tree.AddRoot(S("ZU99"), S("Mine"));
    keeper.Save();

    EXPECT_EQ(tree.rowCount(), 99);
    EXPECT_EQ(keeper.Status(), S("1 left out"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasLineWith(reported, S("left out 1 entries")); }));
    EXPECT_EQ(Backups().size(), 1);
}

// A save that fails is tried again once a second, not on the events of its own attempt: a full
// disk must not keep the program busy.
TEST_F(ListFileKeeper, AFailedSaveIsTriedAgainAtMostOnceASecond) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());
    QFileSystemWatcher attempts({folder.path()});
    int changes = 0;
    QObject::connect(&attempts, &QFileSystemWatcher::directoryChanged, [&] { ++changes; });
    {
        const support::FileSizeLimit full(16);
        tree.AddRoot(S("ZU03"), S("Added"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !keeper.Status().isEmpty(); }));
        QTest::qWait(3000);
    }
    EXPECT_EQ(keeper.Status(), S("not saved: the disk is full"));
    // Each attempt makes and removes a temporary file: a few attempts in three seconds.
    EXPECT_LE(changes, 16);
    EXPECT_TRUE(FileFollowsTree());
}

// The list is a link into a drive that is unmounted while the bar runs: the link leads nowhere,
// and the list is waited for; nothing is written through the link, nor where it leads.
TEST_F(ListFileKeeper, AListWhoseLinkComesToLeadNowhereIsWaitedForAndNotWrittenThrough) {
    ASSERT_TRUE(QDir().mkpath(Path("drive")));
    support::WriteListFileLines(Path("drive/AddressList.dat"), NewsAndTools);
    ASSERT_TRUE(QFile::link(Path("drive/AddressList.dat"), Path()));
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());

    ASSERT_TRUE(QDir(Path("drive")).removeRecursively());
    keeper.FollowFile();
    tree.AddRoot(S("ZU03"), S("Meanwhile"));
    EXPECT_FALSE(keeper.Save());
    EXPECT_TRUE(WaitingEventsRan());

    EXPECT_EQ(keeper.Status(), S("waiting: the link leads to no file"));
    EXPECT_FALSE(QFileInfo::exists(Path("drive")));
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());

    // The drive is back: the list there is merged with the edit made meanwhile.
    ASSERT_TRUE(QDir().mkpath(Path("drive")));
    ReplaceByRename(Path("drive/AddressList.dat"), NewsAndTools);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return store::ReadListLines(Path("drive/AddressList.dat")) == LinesOfTree() &&
               LinesOfTree().contains(Line("ZU03", "Meanwhile"));
    }));
}

// The list's folder comes back empty while the list is waited for (a sync tool that made the
// folder anew): unless a list arrives within a while, the list is written there.
TEST_F(ListFileKeeper, AFolderThatComesBackEmptyGetsTheListAfterAWhile) {
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.SetFolderBackWait(500);
    ASSERT_EQ(keeper.Load(Path("sync/AddressList.dat")), store::ListFileLoad::DefaultList);
    tree.AddRoot(S("ZU05"), S("Meanwhile"));
    EXPECT_FALSE(keeper.Save());

    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(QDir().mkpath(Path("sync")));

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo::exists(Path("sync/AddressList.dat")); }, 5000));
    EXPECT_GE(since.elapsed(), 500);
    EXPECT_EQ(store::ReadListLines(Path("sync/AddressList.dat")), LinesOfTree());
    EXPECT_EQ(keeper.Status(), QString());
}

} // namespace
