#include "platform/ProgramFolderFiles.h"
#include "support/FileRights.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using support::S;

class ProgramFolderFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(S("program")));
        ASSERT_TRUE(QDir(root.path()).mkpath(S("home")));
        savedHome = qgetenv("HOME");
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(root.filePath(S("home"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(S("data"))));
    }
    void TearDown() override {
        SetWritable(true);
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedDataHome);
    }

    QString ListInProgram() const { return root.filePath(S("program/AddressList.dat")); }
    QString ListInUserStore() const { return root.filePath(S("data/tarnwick/AddressList.dat")); }
    void SetWritable(bool writable) const {
        QFile::setPermissions(root.filePath(S("program")),
                              writable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                       : QFile::ReadOwner | QFile::ExeOwner);
    }
    static void Touch(const QString& path, int secondsAgo) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("x");
        // Written out first, or closing the file would stamp it with the present time.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                         QFileDevice::FileModificationTime);
    }

    QTemporaryDir root;
    QByteArray savedHome;
    QByteArray savedDataHome;
    platform::PerUserProgramFolderFiles files;
};

TEST_F(ProgramFolderFiles, AWritableProgramFolderKeepsTheFile) {
    EXPECT_EQ(files.PathToRead(ListInProgram()), ListInProgram());
    EXPECT_EQ(files.PathToWrite(ListInProgram()), ListInProgram());
    EXPECT_EQ(files.PathInUse(ListInProgram()), ListInProgram());
    EXPECT_FALSE(QFile::exists(root.filePath(S("data/tarnwick"))));
}

TEST_F(ProgramFolderFiles, AReadOnlyProgramFolderSendsTheFileToTheUsersStore) {
    WithoutFileModeOverride asAnyUser;
    SetWritable(false);

    // First run: nothing anywhere, so the program folder's (missing) file is read.
    EXPECT_EQ(files.PathToRead(ListInProgram()), ListInProgram());
    const QString written = files.PathToWrite(ListInProgram());
    EXPECT_EQ(written, ListInUserStore());
    EXPECT_TRUE(QFileInfo(root.filePath(S("data/tarnwick"))).isDir());
    Touch(written, 0);

    // The next run finds the user's copy.
    EXPECT_EQ(files.PathToRead(ListInProgram()), ListInUserStore());
}

// The saving code and this check both ask whether the file may be written, which root always
// may; so as root the check runs in a child process of an unprivileged user.
TEST_F(ProgramFolderFiles, AReadOnlyListFileInAWritableFolderSendsItsChangesToTheUsersStore) {
    Touch(ListInProgram(), 100);
    QFile::setPermissions(ListInProgram(), QFile::ReadOwner | QFile::ReadOther);
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(root.path(), everyone);
    QFile::setPermissions(root.filePath(S("program")), everyone);

    const auto sendsToUsersStore = [&] {
        return files.PathToWrite(ListInProgram()) == ListInUserStore();
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(sendsToUsersStore());
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        const gid_t nogroup = 65534;
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0)
            _exit(2);
        _exit(sendsToUsersStore() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A list that another account writes beside the program, as an administrator's import with
// sudo does, is newer than the user's own; the user's copy stays the list all the same.
TEST_F(ProgramFolderFiles, TheUsersCopyIsTheListOnceThereIsOne) {
    ASSERT_TRUE(QDir().mkpath(root.filePath(S("data/tarnwick"))));
    Touch(ListInProgram(), 100);
    Touch(ListInUserStore(), 10);
    EXPECT_EQ(files.PathToRead(ListInProgram()), ListInUserStore());

    // The program folder can be written, and the list beside the program was written last.
    Touch(ListInProgram(), 0);
    EXPECT_EQ(files.PathToRead(ListInProgram()), ListInUserStore());
    EXPECT_EQ(files.PathToWrite(ListInProgram()), ListInUserStore());
    EXPECT_EQ(files.PathInUse(ListInProgram()), ListInUserStore());
}

// An administrator may put a list beside the program for every user: a user without a list of
// their own starts from it, and the first save makes the user's own copy.
TEST_F(ProgramFolderFiles, TheListBesideAReadOnlyProgramSeedsAUserWhoHasNone) {
    WithoutFileModeOverride asAnyUser;
    Touch(ListInProgram(), 100);
    SetWritable(false);

    EXPECT_EQ(files.PathToRead(ListInProgram()), ListInProgram());
    EXPECT_EQ(files.PathInUse(ListInProgram()), ListInUserStore());
    EXPECT_FALSE(QFile::exists(root.filePath(S("data/tarnwick"))));
    EXPECT_EQ(files.PathToWrite(ListInProgram()), ListInUserStore());
    Touch(ListInUserStore(), 50);

    EXPECT_EQ(files.PathToRead(ListInProgram()), ListInUserStore());
}

// A link in the user's store to a file elsewhere, a synced folder's say, is the user's list
// also before the file is there.
TEST_F(ProgramFolderFiles, ALinkInTheUsersStoreIsTheUsersListBeforeItsFileIsThere) {
    ASSERT_TRUE(QDir().mkpath(root.filePath(S("data/tarnwick"))));
    ASSERT_TRUE(QFile::link(root.filePath(S("synced/AddressList.dat")), ListInUserStore()));
    Touch(ListInProgram(), 0);

    EXPECT_EQ(files.PathToRead(ListInProgram()), ListInUserStore());
    EXPECT_EQ(files.PathToWrite(ListInProgram()), ListInUserStore());
}

TEST_F(ProgramFolderFiles, WithoutADataHomeTheStoreLiesInTheHomeFolder) {
    for (const QByteArray& dataHome : {QByteArray(), QByteArray("relative/path")}) {
        qputenv("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(platform::PerUserProgramFolderFiles::UserStoreFolder(),
                  root.filePath(S("home/.local/share/tarnwick")));
    }
}

} // namespace
