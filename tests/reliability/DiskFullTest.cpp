#include "FullList.h"
#include "store/ListFile.h"
#include "support/FileSizeLimit.h"
#include "support/ListFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The disk fills up early in the write, or within its last buffer, which the toolkit takes
// part of without a word.
TEST(DiskFull, AWriteThatFailsPartWayKeepsTheOldListWhole) {
    store::BookmarkTree full;
    FillFullList(full, 1);
    const qsizetype size = store::ListFileBytes(full).size();
    for (const qsizetype room : {qsizetype{64 * 1024}, size - 10}) {
        QTemporaryDir folder;
        const QString path = folder.filePath(store::ListFileName);
        support::WriteListFileLines(path, {QStringLiteral("ZU01\\*\\Old")});
        const QByteArray old = support::ReadBytes(path);

        bool written = true;
        {
            support::FileSizeLimit limit(static_cast<rlim_t>(room));
            written = store::WriteListFile(path, full).has_value();
        }

        EXPECT_FALSE(written) << room;
        EXPECT_EQ(support::ReadBytes(path), old) << room;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{store::ListFileName})
            << room;

        // With room again the same tree is written whole.
        ASSERT_TRUE(store::WriteListFile(path, full));
        store::BookmarkTree read;
        ASSERT_EQ(store::LoadListFile(read, path), store::ListFileLoad::FromFile);
        EXPECT_EQ(support::NodesOf(read), support::NodesOf(full));
    }
}

} // namespace
