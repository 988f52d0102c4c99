#include "FullList.h"
#include "store/ListFile.h"
#include "support/FileSizeLimit.h"
#include "support/ListFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DiskFull, AWriteThatFailsPartWayKeepsTheOldListWhole) {
    QTemporaryDir folder;
    const QString path = folder.filePath(store::ListFileName);
    support::WriteListFileLines(path, {QStringLiteral("ZU01\\*\\Old")});
    const QByteArray old = support::ReadBytes(path);
    store::BookmarkTree full;
    FillFullList(full, 1);

    bool written = true;
    {
        support::FileSizeLimit limit(64 * 1024);
        written = store::WriteListLines(path, full);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(support::ReadBytes(path), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{store::ListFileName});

    // With room again the same tree is written whole.
    ASSERT_TRUE(store::WriteListLines(path, full));
    store::BookmarkTree read;
    ASSERT_EQ(store::LoadListFile(read, path), store::ListFileLoad::FromFile);
    EXPECT_EQ(support::NodesOf(read), support::NodesOf(full));
}

} // namespace
