// One program per list file: two claims in this one process, each with a lock of its own, on
// paths that lead to one file or to two, with the runtime folder that the user's session gives
// or one that is not the user's to use.
#include "platform/LocalSingleProgram.h"
#include "support/FileRights.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/RuntimeFolder.h"
#include "support/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using Outcome = platform::ListClaim::Outcome;
using support::S;

class LocalSingleProgram : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid() && runtime.IsValid());
        savedTemporaryFolder = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir(folder.path()).mkpath(S("tmp")));
        qputenv("TMPDIR", QFile::encodeName(Path("tmp")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(S("real")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(S("sub")));
        support::WriteBytes(Path("real/list.dat"), "x");
        ASSERT_TRUE(QFile::link(Path("real/list.dat"), Path("link.dat")));
        ASSERT_TRUE(QFile::link(Path("real"), Path("linked")));
        ASSERT_TRUE(QFile::link(Path("real/later.dat"), Path("pending.dat")));
        ASSERT_TRUE(QFile::link(S("../linked/list.dat"), Path("sub/relative.dat")));
        ASSERT_TRUE(QFile::link(S("../real/later.dat"), Path("sub/pending.dat")));
    }
    void TearDown() override { qputenv("TMPDIR", savedTemporaryFolder); }

    QString Path(const char* name) const { return folder.filePath(S(name)); }
    // Where the locks go when the runtime folder is not the user's to use.
    QString OwnFolder() const { return Path("tmp/tarnwick-") + QString::number(geteuid()); }

    // A folder of another user, as `su` leaves the caller's runtime folder to the new user.
    QString AnotherUsersFolder(const char* name) const {
        if (geteuid() != 0)
            return QDir::rootPath();
        const QByteArray path = QFile::encodeName(Path(name));
        const uid_t nobody = 65534;
        EXPECT_EQ(mkdir(path.constData(), 0700), 0);
        EXPECT_EQ(chown(path.constData(), nobody, nobody), 0);
        return Path(name);
    }

    QTemporaryDir folder;
    support::RuntimeFolder runtime;
    QByteArray savedTemporaryFolder;
};

TEST_F(LocalSingleProgram, EveryPathToOneFileClaimsTheOneLock) {
    const std::pair<const char*, const char*> cases[] = {
        {"real/list.dat", "link.dat"},
        {"link.dat", "linked/list.dat"},
        {"real/list.dat", "sub/relative.dat"},
        {"real/list.dat", "sub/../real/list.dat"},
        // A link to a file that is not there yet, and a missing file in a linked folder.
        {"pending.dat", "real/later.dat"},
        {"sub/pending.dat", "linked/later.dat"},
    };
    for (const auto& [first, second] : cases) {
        platform::LocalSingleProgram keeper;
        platform::LocalSingleProgram later;
        EXPECT_EQ(keeper.Claim(Path(first), {}).outcome, Outcome::Ours) << first;
        EXPECT_EQ(later.Claim(Path(second), {}).outcome, Outcome::HeldByAnother)
            << first << " and " << second;
    }
}

TEST_F(LocalSingleProgram, TwoFilesAreClaimedApart) {
    const std::pair<const char*, const char*> cases[] = {
        {"real/list.dat", "real/later.dat"},
        {"real/list.dat", "sub/list.dat"},
        {"pending.dat", "link.dat"},
    };
    for (const auto& [first, second] : cases) {
        platform::LocalSingleProgram keeper;
        platform::LocalSingleProgram other;
        EXPECT_EQ(keeper.Claim(Path(first), {}).outcome, Outcome::Ours) << first;
        EXPECT_EQ(other.Claim(Path(second), {}).outcome, Outcome::Ours) << second;
    }
}

// The program keeps another list from now on: the claim moves to it, the list it left is free
// for another program, and a list that another program keeps is not taken, nor is that program
// asked anything.
TEST_F(LocalSingleProgram, AClaimMovesToAListThatNoOtherProgramKeeps) {
    platform::LocalSingleProgram keeper;
    platform::LocalSingleProgram other;
    QSignalSpy asked(&other, &platform::SingleProgram::ShowRequested);
    ASSERT_EQ(keeper.Claim(Path("real/list.dat"), {}).outcome, Outcome::Ours);
    ASSERT_EQ(other.Claim(Path("sub/list.dat"), {}).outcome, Outcome::Ours);

    EXPECT_EQ(keeper.MoveClaim(Path("sub/list.dat")).outcome, Outcome::HeldByAnother);
    EXPECT_EQ(platform::LocalSingleProgram().Claim(Path("link.dat"), {}).outcome,
              Outcome::HeldByAnother);

    EXPECT_EQ(keeper.MoveClaim(Path("real/later.dat")).outcome, Outcome::Ours);
    EXPECT_EQ(platform::LocalSingleProgram().Claim(Path("pending.dat"), {}).outcome,
              Outcome::HeldByAnother);
    EXPECT_EQ(platform::LocalSingleProgram().Claim(Path("link.dat"), {}).outcome, Outcome::Ours);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.count(), 0);
}

// A session without a runtime folder, or `su`, which keeps the caller's: the locks go to a
// folder of the user's alone in the temporary folder, where a later claim finds them too.
TEST_F(LocalSingleProgram, ARuntimeFolderThatIsNotTheUsersToUseGivesWayToOneOfTheUsersAlone) {
    // Root writes into any folder whatever its mode; without its capabilities it is held to the
    // modes as any user is.
    WithoutFileModeOverride asAnyUser;
    ASSERT_TRUE(QDir(folder.path()).mkpath(S("read-only")));
    ASSERT_TRUE(QFile::setPermissions(Path("read-only"), QFile::ReadOwner | QFile::ExeOwner));
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"none", std::nullopt},
        {"a relative path", S("run")},
        {"a missing folder", Path("none")},
        {"a file", Path("real/list.dat")},
        {"a folder the user can't write", Path("read-only")},
        {"another user's folder", AnotherUsersFolder("another-users")},
    };
    for (const auto& [name, runtimeFolder] : cases) {
        SCOPED_TRACE(name);
        if (runtimeFolder)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*runtimeFolder));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        platform::LocalSingleProgram keeper;
        platform::LocalSingleProgram later;

        EXPECT_EQ(keeper.Claim(Path("real/list.dat"), {}).outcome, Outcome::Ours);
        EXPECT_EQ(later.Claim(Path("link.dat"), {}).outcome, Outcome::HeldByAnother);

        struct stat info {};
        ASSERT_EQ(lstat(QFile::encodeName(OwnFolder()).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_EQ(QDir(OwnFolder()).entryList({S("*.lock")}, QDir::Files).size(), 1);
    }
    QFile::setPermissions(Path("read-only"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Another user could have made the folder in the shared temporary folder, to read or replace
// the locks: without a folder of the user's alone there is no lock, and the claim says why.
TEST_F(LocalSingleProgram, AFolderOfLocksThatOthersCouldReachIsRefused) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Path("none")));
    const auto userOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* problem;
    };
    std::vector<Case> cases = {
        {"a link to a folder of the user's",
         [&](const QString& path) {
             QDir().mkpath(path + S("-target"));
             QFile::setPermissions(path + S("-target"), userOnly);
             QFile::link(path + S("-target"), path);
         },
         "is not a folder"},
        {"a file", [](const QString& path) { support::WriteBytes(path, "x"); }, "is not a folder"},
        {"a folder open to others",
         [&](const QString& path) {
             QDir().mkpath(path);
             QFile::setPermissions(path, userOnly | QFile::ReadOther | QFile::ExeOther);
         },
         "is open to other users"},
    };
    if (geteuid() == 0) {
        cases.push_back({"another user's folder",
                         [&](const QString& path) {
                             QDir().mkpath(path);
                             QFile::setPermissions(path, userOnly);
                             EXPECT_EQ(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
                         },
                         "belongs to another user"});
    }
    for (const Case& tested : cases) {
        SCOPED_TRACE(tested.name);
        QFile::remove(OwnFolder());
        QDir(OwnFolder()).removeRecursively();
        tested.make(OwnFolder());
        platform::LocalSingleProgram keeper;

        const platform::ListClaim claim = keeper.Claim(Path("real/list.dat"), {});

        EXPECT_EQ(claim.outcome, Outcome::NoLock);
        EXPECT_EQ(claim.problem, OwnFolder() + u' ' + S(tested.problem));
        EXPECT_EQ(QDir(OwnFolder() + S("-target")).entryList(QDir::Files), QStringList());
    }
}

// A later start hands its request to the program that keeps the list: the window, or the find
// with its text, whatever the text holds.
TEST_F(LocalSingleProgram, ALaterStartsRequestReachesTheKeeper) {
    const std::pair<const char*, platform::WindowRequest> cases[] = {
        {"the window", {}},
        {"the find", {S("")}},
        {"the find of two words", {S("café  maps")}},
        {"the find of a line break", {S("a\nfind\n")}},
    };
    platform::LocalSingleProgram keeper;
    ASSERT_EQ(keeper.Claim(Path("real/list.dat"), {}).outcome, Outcome::Ours);
    int windows = 0;
    std::vector<QString> finds;
    QObject::connect(&keeper, &platform::SingleProgram::ShowRequested, [&] { ++windows; });
    QObject::connect(&keeper, &platform::SingleProgram::FindRequested,
                     [&](const QString& text) { finds.push_back(text); });
    for (const auto& [name, request] : cases) {
        SCOPED_TRACE(name);
        windows = 0;
        finds.clear();
        platform::LocalSingleProgram later;

        ASSERT_EQ(later.Claim(Path("link.dat"), request).outcome, Outcome::HeldByAnother);

        ASSERT_TRUE(QTest::qWaitFor([&] { return windows + finds.size() > 0; }, 5000));
        if (request.find) {
            EXPECT_EQ(windows, 0);
            EXPECT_EQ(finds, std::vector<QString>{*request.find});
        } else {
            EXPECT_EQ(windows, 1);
            EXPECT_TRUE(finds.empty());
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    // A lock's owner is told by its process id and the application's name.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
