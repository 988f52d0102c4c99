#include "store/ListFileKeeper.h"
#include "ListFileKeeperFixture.h"

#include "store/BookmarkTree.h"
#include "store/ListBackups.h"
#include "store/Rebuild.h"
#include "support/FakeDialogs.h"
#include "support/FileRights.h"
#include "support/FileSizeLimit.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using keepertest::FailingPartWay;
using keepertest::ListFileKeeper;
using keepertest::NewsAndTools;
using support::KeyedTexts;
using support::Line;
using support::S;

TEST_F(ListFileKeeper, EveryChangeOfTheTreeIsOnDiskBeforeTheExit) {
    const std::vector<std::pair<const char*, std::function<void(store::BookmarkTree&)>>> changes = {
        {"an added group", [](auto& t) { t.AddRoot(S("ZU03"), S("Added")); }},
        {"an added URL", [](auto& t) { t.AddChild(S("ZU03"), S("ZU03 01"), S("A http://a/")); }},
        {"a renamed node", [](auto& t) { t.SetText(*t.Item(1), S("Renamed")); }},
        {"a removed node", [](auto& t) { t.Remove(2); }},
        {"a rebuilt tree", [](auto& t) { store::RebuildTree(t, {Line("ZU01", "Restored")}); }}};
    support::WriteListFileLines(Path(), {Line("ZU01", "News"), Line("ZU02", "Tools")});
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    ASSERT_EQ(keeper.Load(Path()), store::ListFileLoad::FromFile);

    for (const auto& [name, change] : changes) {
        change(tree);
        EXPECT_TRUE(FileFollowsTree()) << name;
    }
    EXPECT_EQ(Files(), QStringList{S("AddressList.dat")});
}

// Another machine's version arrives through the sync tool, or the user edits the file: the
// tree shows it, and the program writes nothing back.
TEST_F(ListFileKeeper, AnOutsideChangeIsLoadedIntoTheTree) {
    const QStringList changed = {Line("ZU01", "News"), Line("ZU02", "Synced"),
                                 Line("ZU01 01", "A http://a.example/"),
                                 Line("ZU02 01", "S http://s.example/")};
    const std::vector<std::pair<const char*, std::function<void(store::ListFileKeeper&)>>> changes =
        {{"replaced by a rename", [&](auto&) { ReplaceByRename(Path(), changed); }},
         {"edited in place", [&](auto&) { support::WriteListFileLines(Path(), changed); }},
         {"deleted and written anew", [&](store::ListFileKeeper& keeper) {
              ASSERT_TRUE(QFile::remove(Path()));
              // The keeper looks while the file is gone, as the report of the removal makes it.
              keeper.FollowFile();
              support::WriteListFileLines(Path(), changed);
          }}};
    for (const auto& [name, change] : changes) {
        support::WriteListFileLines(Path(), NewsAndTools);
        store::ListFileKeeper keeper(tree, files, clock);
        keeper.SetSettleTime(0);
        ASSERT_EQ(keeper.Load(Path()), store::ListFileLoad::FromFile);
        const QByteArray outside = [&] {
            change(keeper);
            return support::ReadBytes(Path());
        }();

        EXPECT_TRUE(TreeBecomes(changed)) << name;
        EXPECT_TRUE(WaitingEventsRan()) << name;
        EXPECT_EQ(support::ReadBytes(Path()), outside) << name;
        EXPECT_EQ(Files(), QStringList{S("AddressList.dat")}) << name;
        tree.Clear();
    }
}

// A sync tool or an editor may write the file in steps: what stops inside a line is not taken
// until it is whole.
TEST_F(ListFileKeeper, AHalfWrittenFileIsNotFollowedUntilItIsWhole) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());
    const QStringList changed = {Line("ZU01", "News"), Line("ZU01 01", "A http://a.example/"),
                                 Line("ZU01 02", "B http://b.example/long/address")};
    support::WriteListFileLines(Path(), changed);
    const QByteArray whole = support::ReadBytes(Path());
    support::WriteBytes(Path(), whole.first(whole.size() - 12));

    // The keeper looks now, as the report of the write makes it, before the rest is written.
    keeper.FollowFile();
    EXPECT_EQ(LinesOfTree(), NewsAndTools + QStringList{QString()});
    support::WriteBytes(Path(), whole);

    EXPECT_TRUE(TreeBecomes(changed));
    EXPECT_EQ(support::ReadBytes(Path()), whole);
}

TEST_F(ListFileKeeper, AFileThatCantBeReadIsNotFollowedUntilItCanBe) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());
    const QStringList changed = {Line("ZU01", "Changed")};
    {
        WithoutFileModeOverride asAnyUser;
        support::WriteListFileLines(Path(), changed);
        ASSERT_TRUE(QFile(Path()).setPermissions(QFileDevice::WriteOwner));
        keeper.FollowFile();
        EXPECT_EQ(LinesOfTree(), NewsAndTools + QStringList{QString()});
        ASSERT_TRUE(QFile(Path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    EXPECT_TRUE(TreeBecomes(changed));
}

// The list may be a link into the synced folder: the sync tool replaces the file where the
// link leads, and the user may point the link elsewhere.
TEST_F(ListFileKeeper, AListBehindALinkFollowsItsTarget) {
    ASSERT_TRUE(QDir(folder.path()).mkpath(S("sync")));
    support::WriteListFileLines(Path("sync/One.dat"), NewsAndTools);
    support::WriteListFileLines(Path("sync/Two.dat"), {Line("ZU01", "Two")});
    ASSERT_TRUE(QFile::link(Path("sync/One.dat"), Path()));
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());

    ReplaceByRename(Path("sync/One.dat"), {Line("ZU01", "One, synced")});
    EXPECT_TRUE(TreeBecomes({Line("ZU01", "One, synced")}));

    ASSERT_TRUE(QFile::link(Path("sync/Two.dat"), Path("link.tmp")));
    ASSERT_EQ(std::rename(QFile::encodeName(Path("link.tmp")).constData(),
                          QFile::encodeName(Path()).constData()),
              0);
    EXPECT_TRUE(TreeBecomes({Line("ZU01", "Two")}));
}

TEST_F(ListFileKeeper, AReloadKeepsUnfoldedGroupsTheSelectionAndTheBookmarks) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());
    store::BookmarkNode& tools = *tree.Item(2);
    tree.SetExpanded(tools, true);
    store::BookmarkNode& t = *tree.FirstChild(tools);
    tree.Select(t);
    const store::BookmarkId toolsId = tools.Id();
    const store::BookmarkId tId = t.Id();
    ASSERT_TRUE(FileFollowsTree());

    // A group added before them moves both to other keys.
    const QStringList changed = {Line("ZU01", "Added"), Line("ZU02", "News"), Line("ZU03", "Tools"),
                                 Line("ZU02 01", "A http://a.example/"),
                                 Line("ZU03 01", "T http://t.example/")};
    ReplaceByRename(Path(), changed);

    ASSERT_TRUE(TreeBecomes(changed));
    ASSERT_NE(tree.Find(toolsId), nullptr);
    EXPECT_EQ(tree.Find(toolsId)->Key(), S("ZU03"));
    EXPECT_TRUE(tree.Find(toolsId)->Expanded());
    EXPECT_EQ(tree.SelectedItem(), tree.Find(tId));
    EXPECT_EQ(tree.SelectedItem()->Key(), S("ZU03 01"));
}

// Both the tree and the file changed since they last agreed: the save merges the two against
// that version, and nothing is put aside in the list's folder.
TEST_F(ListFileKeeper, ChangesOnBothSidesAreMergedAndNothingIsPutAside) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());

    // Someone else adds a URL and deletes one; here a group is added, before either is seen.
    support::WriteListFileLines(Path(), {Line("ZU01", "News"), Line("ZU02", "Tools"),
                                         Line("ZU01 01", "A http://a.example/"),
                                         Line("ZU01 02", "B http://b.example/")});
    tree.AddRoot(S("ZU03"), S("Mine"));
    ASSERT_TRUE(keeper.Save());

    const QStringList merged = {Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU03", "Mine"),
                                Line("ZU01 01", "A http://a.example/"),
                                Line("ZU01 02", "B http://b.example/")};
    EXPECT_EQ(LinesOfTree(), merged + QStringList{QString()});
    EXPECT_EQ(store::ReadListLines(Path()), merged + QStringList{QString()});
    EXPECT_EQ(Files(), QStringList{S("AddressList.dat")});
    // The file's version lacked the group that the merge adds; the tree's lacked B: each
    // version that the merge replaced and that held something else is kept in the backups.
    EXPECT_EQ(Backups().size(), 1);
}

// The version that a merge replaces goes to the backups only when the merge takes something of
// it away: a merge that only adds keeps nothing.
TEST_F(ListFileKeeper, AMergeKeepsABackupOnlyWhenItDropsSomething) {
    struct Case {
        const char* name;
        QStringList outside;
        int backups;
    };
    const Case cases[] = {
        {"both add", NewsAndTools + QStringList{Line("ZU01 02", "B http://b.example/")}, 0},
        {"the other deletes",
         {Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU01 01", "A http://a.example/")},
         1}};
    for (const Case& c : cases) {
        support::WriteListFileLines(Path(), NewsAndTools);
        store::ListFileKeeper keeper(tree, files, clock);
        keeper.SetSettleTime(0);
        keeper.Load(Path());

        support::WriteListFileLines(Path(), c.outside);
        tree.AddRoot(S("ZU03"), S("Mine"));
        ASSERT_TRUE(keeper.Save()) << c.name;

        EXPECT_EQ(Backups().size(), c.backups) << c.name;
        tree.Clear();
        QDir(keeper.BackupsFolder()).removeRecursively();
    }
}

TEST_F(ListFileKeeper, SyncToolsConflictCopiesAreMergedInAndMovedOut) {
    const char* names[] = {"AddressList.sync-conflict-20261213-104530-ABCDEFG.dat",
                           "AddressList (conflicted copy 2026-12-13 104530).dat",
                           "AddressList (Ann's conflicted copy 2026-12-13).dat"};
    for (const char* name : names) {
        support::WriteListFileLines(Path(), NewsAndTools);
        store::ListFileKeeper keeper(tree, files, clock);
        keeper.SetSettleTime(0);
        keeper.Load(Path());
        // Without a record of its base the copy only adds: its lack of T deletes nothing.
        support::WriteListFileLines(Path(name), {Line("ZU01", "News"), Line("ZU02", "Tools"),
                                                 Line("ZU01 01", "A http://a.example/"),
                                                 Line("ZU01 02", "C http://c.example/")});
        const QByteArray copy = support::ReadBytes(Path(name));

        const QStringList merged = {
            Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU01 01", "A http://a.example/"),
            Line("ZU01 02", "C http://c.example/"), Line("ZU02 01", "T http://t.example/")};
        EXPECT_TRUE(TreeBecomes(merged)) << name;
        EXPECT_TRUE(FileFollowsTree()) << name;
        EXPECT_EQ(Files(), QStringList{S("AddressList.dat")}) << name;
        EXPECT_EQ(support::ReadBytes(QDir(keeper.BackupsFolder()).filePath(S(name))), copy) << name;
        tree.Clear();
    }
}

// Two machines changed the list at once: the sync tool kept the other's version as the list and
// this machine's write as the conflict copy. This machine knows what its write was based on, so
// the other's deletion applies, and every addition of both stays.
TEST_F(ListFileKeeper, AConflictCopyOfThisMachinesWriteMergesAgainstWhatItWasBasedOn) {
    support::WriteListFileLines(Path(), NewsAndTools);
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    keeper.Load(Path());
    const QByteArray shared = support::ReadBytes(Path());
    // Two edits, two writes: the second is based on the shared version all the same.
    tree.AddChild(S("ZU01"), S("ZU01 02"), S("Mine http://mine.example/"));
    ASSERT_TRUE(FileFollowsTree());
    tree.AddChild(S("ZU02"), S("ZU02 02"), S("Mine2 http://mine2.example/"));
    ASSERT_TRUE(FileFollowsTree());
    const QByteArray mine = support::ReadBytes(Path());

    // The other machine deleted T and added a group, from the shared version.
    const QStringList theirs = {Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU03", "Theirs"),
                                Line("ZU01 01", "A http://a.example/")};
    keeper.SetConflictCopyGrace(1500);
    const char* copy = "AddressList.sync-conflict-20261213-104530-ABCDEFG.dat";
    support::WriteBytes(Path(copy), mine);
    ReplaceByRename(Path(), theirs);

    // The tree shows both machines' edits at once; the copy was made here, and is left to the
    // other machines a while, and so is the list, which their program's merge replaces.
    const QStringList merged = {Line("ZU01", "News"),
                                Line("ZU02", "Tools"),
                                Line("ZU03", "Theirs"),
                                Line("ZU01 01", "A http://a.example/"),
                                Line("ZU01 02", "Mine http://mine.example/"),
                                Line("ZU02 01", "Mine2 http://mine2.example/")};
    EXPECT_TRUE(TreeBecomes(merged));
    EXPECT_TRUE(QFileInfo::exists(Path(copy)));
    EXPECT_EQ(store::ReadListLines(Path()), theirs + QStringList{QString()});

    // No other program merged it within the grace: this one writes its merge.
    EXPECT_TRUE(FileFollowsTree());
    EXPECT_EQ(Files(), QStringList{S("AddressList.dat")});
    EXPECT_NE(shared, mine);
}

// A save that fails is said, once, and tried again until it succeeds.
TEST_F(ListFileKeeper, AFailedSaveIsReportedAndRetriedUntilTheListIsWritten) {
    struct Case {
        const char* name;
        const char* reason;
        std::function<std::function<void()>(const QString& listFolder)> breakFolder;
    };
    const Case cases[] = {
        {"a missing folder", "folder missing",
         [](const QString& listFolder) {
             EXPECT_TRUE(QDir(listFolder).removeRecursively());
             return [listFolder] { QDir().mkpath(listFolder); };
         }},
        {"a read-only folder", "Permission denied",
         [](const QString& listFolder) {
             QFile(listFolder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return [listFolder] {
                 QFile(listFolder)
                     .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
             };
         }},
        {"a full disk", "the disk is full", [](const QString&) {
             auto limit = std::make_shared<std::optional<support::FileSizeLimit>>();
             limit->emplace(16);
             return [limit] { limit->reset(); };
         }}};
    for (const Case& c : cases) {
        WithoutFileModeOverride asAnyUser;
        const QString listFolder = folder.filePath(S("lists"));
        ASSERT_TRUE(QDir().mkpath(listFolder));
        const QString path = listFolder + S("/AddressList.dat");
        support::WriteListFileLines(path, NewsAndTools);
        store::ListFileKeeper keeper(tree, files, clock);
        keeper.SetSettleTime(0);
        keeper.Load(path);
        QSignalSpy reported(&keeper, &store::ListFileKeeper::Reported);
        const std::function<void()> mend = c.breakFolder(listFolder);

        tree.AddRoot(S("ZU03"), S("Added"));
        EXPECT_FALSE(keeper.Save()) << c.name;
        EXPECT_EQ(keeper.Status(), S("not saved: ") + S(c.reason)) << c.name;
        EXPECT_TRUE(keeper.HasUnsavedChanges()) << c.name;
        tree.AddRoot(S("ZU04"), S("Added too"));
        ASSERT_TRUE(WaitingEventsRan()) << c.name;
        ASSERT_EQ(reported.count(), 1) << c.name;
        EXPECT_TRUE(reported.front().front().toString().contains(S(c.reason))) << c.name;

        mend();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return store::ReadListLines(path) == LinesOfTree(); }, 3000))
            << c.name;
        EXPECT_EQ(keeper.Status(), QString()) << c.name;
        EXPECT_FALSE(keeper.HasUnsavedChanges()) << c.name;
        tree.Clear();
        QDir(listFolder).removeRecursively();
    }
}

// The list file can't be read when a change is saved: it may hold a version that was never seen
// here, so it is not written over. The change is saved once the file reads again.
TEST_F(ListFileKeeper, AListFileThatCantBeReadAtASaveIsNotWrittenOver) {
    support::WriteListFileLines(Path(), NewsAndTools);
    bool unreadable = false;
    store::ListFileKeeper keeper(tree, files, clock, [&](const QString& path) {
        std::unique_ptr<QIODevice> device;
        if (unreadable)
            device = std::make_unique<FailingPartWay>(path, 10);
        else
            device = store::OpenFile(path);
        return device;
    });
    ASSERT_EQ(keeper.Load(Path()), store::ListFileLoad::FromFile);
    const QByteArray before = support::ReadBytes(Path());
    unreadable = true;

    tree.AddRoot(S("ZU03"), S("Added"));
    EXPECT_FALSE(keeper.Save());

    EXPECT_EQ(support::ReadBytes(Path()), before);
    EXPECT_EQ(keeper.Status(), S("not saved: the list file can't be read"));
    EXPECT_TRUE(keeper.HasUnsavedChanges());
    unreadable = false;
    EXPECT_TRUE(FileFollowsTree());
    EXPECT_EQ(keeper.Status(), QString());
}

// The list's folder is missing (a sync folder still filling, a disk not mounted yet) or the list
// is a link to nothing: the default list shows, nothing is written, and when the list comes it
// is loaded with the edits made meanwhile.
TEST_F(ListFileKeeper, AListThatIsNotThereYetIsWaitedForAndMergedWithTheEditsMadeMeanwhile) {
    struct Case {
        const char* name;
        const char* reason;
        QString path;
        QString arrives;
        bool unsearchable = false;
    };
    ASSERT_TRUE(QFile::link(Path("later/Target.dat"), Path("link.dat")));
    const Case cases[] = {{"a missing folder", "folder missing", Path("later/AddressList.dat"),
                           Path("later/AddressList.dat")},
                          {"a link to nothing", "the link leads to no file", Path("link.dat"),
                           Path("later/Target.dat")},
                          {"a folder that can't be searched", "folder can't be searched",
                           Path("later/AddressList.dat"), Path("later/AddressList.dat"), true}};
    WithoutFileModeOverride asAnyUser;
    const QStringList arriving = {Line("ZU01", "News"), Line("ZU01 01", "A http://a.example/")};
    for (const Case& c : cases) {
        if (c.unsearchable) {
            ASSERT_TRUE(QDir().mkpath(Path("later")));
            ASSERT_TRUE(QFile(Path("later"))
                            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        store::ListFileKeeper keeper(tree, files, clock);
        keeper.SetSettleTime(0);
        EXPECT_EQ(keeper.Load(c.path), store::ListFileLoad::DefaultList) << c.name;
        EXPECT_EQ(tree.Count(), 7) << c.name;
        EXPECT_EQ(keeper.Status(), S("waiting: ") + S(c.reason)) << c.name;
        tree.AddRoot(S("ZU05"), S("Meanwhile"));
        EXPECT_FALSE(keeper.Save()) << c.name;
        EXPECT_TRUE(WaitingEventsRan()) << c.name;
        EXPECT_EQ(QFileInfo::exists(Path("later")), c.unsearchable) << c.name;

        ASSERT_TRUE(QDir().mkpath(Path("later")));
        QFile(Path("later"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        ReplaceByRename(c.arrives, arriving);

        const QStringList merged = {Line("ZU01", "Meanwhile"), Line("ZU02", "News"),
                                    Line("ZU02 01", "A http://a.example/")};
        EXPECT_TRUE(TreeBecomes(merged)) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return store::ReadListLines(c.arrives) == LinesOfTree();
        })) << c.name;
        EXPECT_EQ(keeper.Status(), QString()) << c.name;
        tree.Clear();
        QDir(Path("later")).removeRecursively();
    }
}

// Entries that a load leaves out (past the limits) are lost from the file at the next save: the
// file as read is kept first, and the caption says how many.
TEST_F(ListFileKeeper, WhatALoadLeavesOutIsKeptBeforeTheFirstSaveThatDropsIt) {
    QStringList lines = {Line("ZU01", "Full")};
    for (int url = 1; url <= 100; ++url)
        lines << store::EntryLine(S("ZU01 ") + QString::number(url).rightJustified(3, u'0'),
                                  S("Site%1 http://%1.example/").arg(url));
    support::WriteListFileLines(Path(), lines);
    const QByteArray asRead = support::ReadBytes(Path());
    store::ListFileKeeper keeper(tree, files, clock);
    keeper.SetSettleTime(0);
    QSignalSpy reported(&keeper, &store::ListFileKeeper::Reported);

    keeper.Load(Path());
    EXPECT_EQ(keeper.Status(), S("1 left out"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reported.count() == 1; }));
    EXPECT_TRUE(Backups().isEmpty());

    tree.AddRoot(S("ZU02"), S("Added"));
    ASSERT_TRUE(FileFollowsTree());
    ASSERT_EQ(Backups().size(), 1);
    EXPECT_EQ(support::ReadBytes(QDir(keeper.BackupsFolder()).filePath(Backups().front())), asRead);
}

// A file that could not be read at start-up is never written over, also when it can be read
// later on: the tree is empty, and would take the user's list's place.
TEST_F(ListFileKeeper, AListFileWhoseReadingFailedIsNeverOverwritten) {
    support::WriteListFileLines(Path(),
                                {Line("ZU01", "News"), Line("ZU01 01", "A http://a.example/")});
    const QByteArray before = support::ReadBytes(Path());
    for (const qint64 failAfter : {qint64{0}, qint64{10}, before.size() - 1}) {
        bool failed = false;
        // Only the reading at start-up fails; the file reads well again afterwards.
        store::ListFileKeeper keeper(tree, files, clock, [&](const QString& path) {
            std::unique_ptr<QIODevice> device;
            if (failed)
                device = store::OpenFile(path);
            else
                device = std::make_unique<FailingPartWay>(path, failAfter);
            failed = true;
            return device;
        });

        EXPECT_EQ(keeper.Load(Path()), store::ListFileLoad::Unreadable) << failAfter;
        tree.AddRoot(S("ZU09"), S("Added after the failure"));
        QCoreApplication::processEvents();
        EXPECT_FALSE(keeper.Save()) << failAfter;

        EXPECT_EQ(support::ReadBytes(Path()), before) << failAfter;
        EXPECT_EQ(Files(), QStringList{S("AddressList.dat")}) << failAfter;
        tree.Clear();
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
