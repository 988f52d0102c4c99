#include "FullList.h"
#include "store/ListFile.h"
#include "support/ListFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// While an object of this class lives, no file of the process can grow past `bytes`: a write
// beyond fails part way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(DiskFull, AWriteThatFailsPartWayKeepsTheOldListWhole) {
    QTemporaryDir folder;
    const QString path = folder.filePath(store::ListFileName);
    support::WriteListFileLines(path, {QStringLiteral("ZU01\\*\\Old")});
    const QByteArray old = support::ReadBytes(path);
    store::BookmarkTree full;
    FillFullList(full, 1);

    bool written = true;
    {
        FileSizeLimit limit(64 * 1024);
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
