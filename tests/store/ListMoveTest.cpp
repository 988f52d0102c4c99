/*
 * Tests KeepListIn, which moves the list that a ListFileKeeper follows into another folder. It
 * asks a claim callback for the new file, writes the list there or merges it with a list already
 * there, records the path in the settings file, backs up what it leaves or replaces, and points
 * the keeper at the new file. The fixture writes Mine to the default path and loads it before each
 * test, with the settle time set to zero. On any failure the move must leave the list, the keeper
 * and the setting as they were.
 */
#include "store/ListMove.h"
#include "ListFileKeeperFixture.h"
#include "store/ListSetting.h"

#include <sys/stat.h>

namespace keepertest {
namespace {

// Two groups with one address each; SetUp writes them to the default path, and the tests compare
// the moved or merged list against them.
const QStringList Mine = {Line("ZU01", "News"), Line("ZU02", "Tools"),
                          Line("ZU01 01", "A http://a.example/"),
                          Line("ZU02 01", "T http://t.example/")};

// The user keeps the list in another folder (the synced one): the keeper there, its own list as
// it was, the folder, and what the claim on the new file was asked.
class KeepListIn : public ListFileKeeper {
protected:
    void SetUp() override {
        ListFileKeeper::SetUp();
        ASSERT_TRUE(QDir().mkpath(Synced()));
        support::WriteListFileLines(Path(), Mine);
        keeper = std::make_unique<store::ListFileKeeper>(tree, files, clock);
        keeper->SetSettleTime(0);
        keeper->Load(Path());
    }

    // An empty name gives the folder itself; any other name gives a file inside it.
    QString Synced(const QString& name = {}) const {
        return folder.filePath(S("Sync")) + (name.isEmpty() ? QString() : u'/' + name);
    }
    QString Settings() const { return folder.filePath(S("config/tarnwick/tarnwick.conf")); }
    // The callback records every file it is asked to claim; when claimed is false it refuses and
    // fills in the problem, which KeepListIn must pass on in its result.
    store::ListMove Move(bool claimed = true) {
        return store::KeepListIn(Synced(), *keeper, tree, Settings(), clock,
                                 [this, claimed](const QString& file, QString* problem) {
                                     claims.append(file);
                                     if (!claimed)
                                         *problem = S("another Tarnwick keeps ") + file;
                                     return claimed;
                                 });
    }
    QStringList BackupsOf(const QString& list) const {
        // Lists the files in the backup folder that ListBackups uses for that list.
        return QDir(store::ListBackups(list, clock).Folder()).entryList(QDir::Files);
    }

    std::unique_ptr<store::ListFileKeeper> keeper;
    QStringList claims;
};

TEST_F(KeepListIn, AnEmptyFolderGetsTheListAndEveryStartUsesIt) {
    const QString target = Synced(store::ListFileName);
    const store::ListMove move = Move();

    EXPECT_EQ(move.listFile, target);
    EXPECT_TRUE(move.problem.isEmpty());
    EXPECT_FALSE(move.merged);
    EXPECT_EQ(store::ReadListLines(target), Mine + QStringList{QString()});
    EXPECT_EQ(store::ReadListSetting(Settings()).path, target);
    EXPECT_EQ(claims, QStringList{target});
    EXPECT_EQ(keeper->ListPath(), target);
    // The list left behind is backed up once, under a name ending in -moved.dat.
    ASSERT_EQ(BackupsOf(Path()).size(), 1);
    EXPECT_TRUE(BackupsOf(Path()).front().endsWith(S("-moved.dat")));

    // The list is followed and written there from now on; the file it left is not.
    const QByteArray left = support::ReadBytes(Path());
    tree.AddRoot(S("ZU03"), S("Added"));
    // The new file is not written at once, so the test waits until the added group reaches it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return store::ReadListLines(target).value_or(QStringList()).contains(Line("ZU03", "Added"));
    }));
    EXPECT_EQ(support::ReadBytes(Path()), left);
    // A change made to the new file from outside reaches the tree, which shows that the keeper now
    // follows that file.
    ReplaceByRename(target, Mine);
    keeper->FollowFile();
    EXPECT_TRUE(TreeBecomes(Mine));
}

// The folder holds the other machine's list: the two are merged with nothing lost, and the list
// that the merge replaces is kept in the backups.
TEST_F(KeepListIn, AnotherMachinesListThereIsMergedWithNothingLost) {
    const QString target = Synced(store::ListFileName);
    const QStringList theirs = {
        Line("ZU01", "News"), Line("ZU02", "Music"), Line("ZU01 01", "A http://a.example/"),
        Line("ZU01 02", "B http://b.example/"), Line("ZU02 01", "M http://m.example/")};
    support::WriteListFileLines(target, theirs);
    const QByteArray before = support::ReadBytes(target);

    const store::ListMove move = Move();

    EXPECT_EQ(move.listFile, target);
    EXPECT_TRUE(move.merged);
    // The merge keeps News once and adds Tools and Music, and keeps the addresses A, B, T and M:
    // seven lines, plus the empty one after the last CR LF.
    const QStringList merged = store::ReadListLines(target).value_or(QStringList());
    for (const QString& line :
         {Line("ZU01 01", "A http://a.example/"), Line("ZU01 02", "B http://b.example/")})
        EXPECT_TRUE(merged.contains(line)) << line.toStdString();
    // Groups and addresses whose keys depend on the merge are checked by text: each must appear
    // exactly once, under whatever key it got.
    for (const char* text :
         {"\\*\\News", "\\*\\Tools", "\\*\\Music", "T http://t.example/", "M http://m.example/"})
        EXPECT_EQ(merged.filter(S(text)).size(), 1) << text;
    EXPECT_EQ(merged.size(), 7 + 1);
    ASSERT_EQ(BackupsOf(target).size(), 1);
    // The backup holds the other machine's file exactly as it was before the merge.
    EXPECT_EQ(
        support::ReadBytes(
            QDir(store::ListBackups(target, clock).Folder()).filePath(BackupsOf(target).front())),
        before);
    // The tree in memory matches the file that the merge wrote.
    EXPECT_EQ(LinesOfTree(), merged);
}

// Whatever fails changes nothing: not the list's file, not the folder's, not the setting, and
// the keeper stays on the list it kept.
TEST_F(KeepListIn, AFailureChangesNothingAndSaysWhy) {
    const QString target = Synced(store::ListFileName);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool claimed;
        const char* problem;
    };
    const Case cases[] = {
        {"a text file where the list would be",
         [&] { support::WriteBytes(target, "not a list\n"); }, true, "is not a list"},
        {"a pipe where the list would be",
         [&] { mkfifo(QFile::encodeName(target).constData(), 0600); }, true, "can't be read"},
        {"another program keeps that list", [] {}, false, "another Tarnwick keeps"},
        {"the settings file can't be written",
         [&] {
             // Replacing the config folder with a file makes the settings file impossible to
             // create.
             QDir(folder.filePath(S("config"))).removeRecursively();
             support::WriteBytes(folder.filePath(S("config")), "a file, not a folder");
         },
         true, "can't be written"},
    };
    for (const Case& tested : cases) {
        SCOPED_TRACE(tested.name);
        // Each case starts without a file at the target, so the text file or pipe from one case
        // doesn't carry into the next.
        QFile::remove(target);
        tested.prepare();
        const QByteArray list = support::ReadBytes(Path());
        const store::ListMove move = Move(tested.claimed);
        // On failure no list file is named, the keeper stays on the default path, its file keeps
        // its bytes and no path is set.
        EXPECT_TRUE(move.listFile.isEmpty());
        EXPECT_TRUE(move.problem.contains(S(tested.problem))) << move.problem.toStdString();
        EXPECT_EQ(keeper->ListPath(), Path());
        EXPECT_EQ(support::ReadBytes(Path()), list);
        EXPECT_TRUE(store::ReadListSetting(Settings()).path.isEmpty());
    }
    // Asking with the list's own path, even with a claim that always succeeds, still reports a
    // problem.
    EXPECT_FALSE(
        store::KeepListIn(Path(), *keeper, tree, Settings(), clock, [](const QString&, QString*) {
            return true;
        }).problem.isEmpty());
}

} // namespace
} // namespace keepertest
