#include "store/WholeFile.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

namespace {

using support::S;

// From here on, the system calls that put a file in place under another name fail in this
// process, as on a file system that refuses them. There is no way back, so only a child process
// of the test calls it.
bool FailCalls(const std::vector<unsigned int>& calls) {
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const unsigned int call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

const std::vector<unsigned int> Renames = {SYS_rename, SYS_renameat, SYS_renameat2};
const std::vector<unsigned int> RenamesAndLinks = {SYS_rename, SYS_renameat, SYS_renameat2,
                                                   SYS_link, SYS_linkat};

enum WriteEnd { Written = 0, Failed = 1, FailedWithoutReason = 2, FilterRefused = 3 };

// How a write ends in a child process where `calls` fail.
WriteEnd WriteWhile(const std::vector<unsigned int>& calls, const QString& path,
                    const QByteArray& bytes) {
    if (!calls.empty() && !FailCalls(calls))
        return FilterRefused;
    QString error;
    if (store::WriteWholeFile(path, bytes, &error))
        return Written;
    return error.isEmpty() ? FailedWithoutReason : Failed;
}

// The written file takes the old one's place at the commit, by a rename over it, or by a link
// where there was none: when that step fails, the write failed, the old file is whole and the
// written one is gone.
TEST(WholeFile, AWriteWhoseFileCantBePutInPlaceFailsAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        std::vector<unsigned int> failing;
        const char* before;
        WriteEnd end;
        const char* after;
    };
    const Case cases[] = {
        {"nothing fails", {}, "old", Written, "new"},
        {"the rename over the old file fails", Renames, "old", Failed, "old"},
        {"the rename and the link of a new file fail", RenamesAndLinks, nullptr, Failed, nullptr},
    };
    for (const Case& test : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(S("AddressList.dat"));
        if (test.before != nullptr)
            support::WriteBytes(path, test.before);

        EXPECT_EXIT(std::_Exit(WriteWhile(test.failing, path, "new")),
                    testing::ExitedWithCode(test.end), "")
            << test.name;

        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        if (test.after != nullptr) {
            EXPECT_EQ(files, QStringList{S("AddressList.dat")}) << test.name;
            EXPECT_EQ(support::ReadBytes(path), test.after) << test.name;
        } else {
            EXPECT_EQ(files, QStringList()) << test.name;
        }
    }
}

} // namespace
