#include "store/ListFileKeeper.h"

#include "store/BookmarkTree.h"
#include "store/Rebuild.h"
#include "support/FakeDialogs.h"
#include "support/ListFiles.h"
#include "support/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using support::Line;
using support::S;

// A real file whose reading fails after `failAfter` bytes, as a disk with a bad sector does.
class FailingPartWay final : public QFile {
public:
    FailingPartWay(const QString& path, qint64 failAfter) : QFile(path), left_(failAfter) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (left_ <= 0)
            return -1;
        const qint64 got = QFile::readData(data, std::min(maxSize, left_));
        left_ -= std::max<qint64>(got, 0);
        return got;
    }

private:
    qint64 left_;
};

class ListFileKeeper : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Path(const char* name = "AddressList.dat") const { return folder.filePath(S(name)); }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
    // What the list file must hold when it is in step with the tree.
    QStringList LinesOfTree() const {
        QStringList lines;
        for (const auto& [key, text] : support::NodesOf(tree))
            lines << store::EntryLine(key, text);
        return lines << QString();
    }
    bool FileFollowsTree() const {
        return QTest::qWaitFor([&] { return store::ReadListLines(Path()) == LinesOfTree(); });
    }

    QTemporaryDir folder;
    support::ProgramFolderOnly files;
    support::FakeClock clock;
    store::BookmarkTree tree;
};

TEST_F(ListFileKeeper, EveryChangeOfTheTreeIsOnDiskBeforeTheExit) {
    const std::vector<std::pair<const char*, std::function<void(store::BookmarkTree&)>>> changes = {
        {"an added group", [](auto& t) { t.AddRoot(S("ZU03"), S("Added")); }},
        {"an added URL", [](auto& t) { t.AddChild(S("ZU03"), S("ZU03 01"), S("A http://a/")); }},
        {"a renamed node", [](auto& t) { t.SetText(*t.Item(1), S("Renamed")); }},
        {"a removed node", [](auto& t) { t.Remove(2); }},
        {"a rebuilt tree", [](auto& t) { store::RebuildTree(t, {Line("ZU01", "Restored")}); }}};
    support::WriteListFileLines(Path(), {Line("ZU01", "News"), Line("ZU02", "Tools")});
    store::ListFileKeeper keeper(tree, files, clock);
    ASSERT_EQ(keeper.Load(Path()), store::ListFileLoad::FromFile);

    for (const auto& [name, change] : changes) {
        change(tree);
        EXPECT_TRUE(FileFollowsTree()) << name;
    }
    EXPECT_EQ(Files(), QStringList{S("AddressList.dat")});
}

TEST_F(ListFileKeeper, AListChangedOnDiskIsKeptBesideItAndTheSaveStillHappens) {
    support::WriteListFileLines(Path(), {Line("ZU01", "News")});
    store::ListFileKeeper keeper(tree, files, clock);
    ASSERT_EQ(keeper.Load(Path()), store::ListFileLoad::FromFile);

    // Two changes by someone else within the same second, each followed by a change here.
    support::WriteListFileLines(Path(), {Line("ZU01", "Edited by hand")});
    const QByteArray first = support::ReadBytes(Path());
    tree.AddRoot(S("ZU02"), S("Mine"));
    ASSERT_TRUE(FileFollowsTree());
    support::WriteListFileLines(Path(), {Line("ZU01", "Synced")});
    const QByteArray second = support::ReadBytes(Path());
    ASSERT_TRUE(keeper.Save());

    EXPECT_EQ(support::ReadBytes(Path("AddressList-changed-20260305-143015.dat")), first);
    EXPECT_EQ(support::ReadBytes(Path("AddressList-changed-20260305-143015-2.dat")), second);
    EXPECT_EQ(store::ReadListLines(Path()), LinesOfTree());
    EXPECT_EQ(Files().size(), 3);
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
