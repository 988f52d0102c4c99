#include "store/ListBackups.h"
#include "support/FakeDialogs.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using support::S;

mode_t Mode(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// The umask that most desktops set, which lets everyone read what a program makes.
class CommonUmask {
public:
    CommonUmask() : previous_(umask(022)) {}
    ~CommonUmask() { umask(previous_); }
    CommonUmask(const CommonUmask&) = delete;
    CommonUmask& operator=(const CommonUmask&) = delete;

private:
    mode_t previous_;
};

class ListBackups : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(DataFolder()));
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    QString DataFolder() const { return folder.filePath(S("data")); }
    QString ListPath() const { return folder.filePath(S("AddressList.dat")); }
    store::ListBackups Backups() const { return store::ListBackups(ListPath(), clock); }
    QStringList Kept() const {
        QStringList names = QDir(Backups().Folder()).entryList(QDir::Files);
        names.sort();
        return names;
    }
    QString Keep(const QByteArray& bytes, const char* why = "merged") const {
        const std::optional<QString> kept = Backups().Keep(bytes, S(why));
        EXPECT_TRUE(kept);
        return QFileInfo(kept.value_or(QString())).fileName();
    }
    // A version that an earlier run kept at `made`, as the program names it; a file with a hole,
    // quick to make whatever its size.
    QString PutVersion(const QDateTime& made, qint64 size = 1) const {
        EXPECT_TRUE(QDir().mkpath(Backups().Folder()));
        const QString name =
            S("AddressList-") + made.toString(S("yyyyMMdd-HHmmss")) + S("-merged.dat");
        QFile file(QDir(Backups().Folder()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return name;
    }
    // Versions kept `apart` minutes apart up to now, the newest first, the last of them kept
    // now.
    QStringList KeepSeries(int count, qint64 apartMinutes, qint64 size) const {
        QStringList newestFirst;
        for (int index = count - 1; index > 0; --index)
            newestFirst.prepend(PutVersion(clock.Now().addSecs(-index * apartMinutes * 60), size));
        newestFirst.prepend(Keep(QByteArray(size, 'x')));
        return newestFirst;
    }
    static QStringList Sorted(QStringList names) {
        names.sort();
        return names;
    }

    QTemporaryDir folder;
    support::FakeClock clock;
};

// A version goes only when it is both beyond the newest 100 and older than 30 days.
TEST_F(ListBackups, TheLast30DaysAndTheNewest100AreKept) {
    struct Series {
        const char* name;
        int count;
        qint64 apartMinutes;
        int kept;
    };
    const Series series[] = {
        {"a day and an hour apart: 29 of the last 30 days, the newest 100 kept", 150, 25 * 60, 100},
        {"250 minutes apart: the newest 100, 173 of the last 30 days kept", 200, 250, 173},
    };
    for (const Series& test : series) {
        ASSERT_TRUE(QDir(Backups().Folder()).removeRecursively());

        const QStringList newestFirst = KeepSeries(test.count, test.apartMinutes, 1);

        EXPECT_EQ(Kept(), Sorted(newestFirst.mid(0, test.kept))) << test.name;
    }
}

// Whatever their age, the versions of one list never pass 1,000 files or 50 MB.
TEST_F(ListBackups, TheOldestGoFirstBeyond1000FilesOr50MB) {
    struct Series {
        const char* name;
        int count;
        qint64 size;
        int kept;
    };
    const Series series[] = {
        {"1,010 small versions", 1010, 10, 1000},
        {"60 versions of 1 MB", 60, 1024 * 1024, 50},
    };
    for (const Series& test : series) {
        ASSERT_TRUE(QDir(Backups().Folder()).removeRecursively());

        const QStringList newestFirst = KeepSeries(test.count, 1, test.size);

        EXPECT_EQ(Kept(), Sorted(newestFirst.mid(0, test.kept))) << test.name;
    }
}

// Each version made within one second has its file, and the order in which they were made: when
// the second is more than 30 days ago, those beyond the newest 100 go, the first made first.
TEST_F(ListBackups, VersionsOfOneSecondAreAllKeptInTheOrderTheyWereMade) {
    for (int number = 1; number <= 101; ++number)
        Keep(QByteArray::number(number), number % 10 == 0 ? "conflict" : "merged");
    ASSERT_EQ(Kept().size(), 101);

    clock.today = clock.today.addDays(31);
    Keep("newest");

    QList<QByteArray> kept;
    for (const QString& name : Kept())
        kept.append(support::ReadBytes(QDir(Backups().Folder()).filePath(name)));
    std::sort(kept.begin(), kept.end());
    QList<QByteArray> expected{"newest"};
    for (int number = 3; number <= 101; ++number)
        expected.append(QByteArray::number(number));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

TEST_F(ListBackups, TheFoldersItMakesAndTheVersionsAreTheUsersAlone) {
    const CommonUmask umask;

    const std::optional<QString> kept = Backups().Keep("version", S("merged"));
    const QString copy =
        folder.filePath(S("AddressList.sync-conflict-20261213-104530-ABCDEFG.dat"));
    support::WriteBytes(copy, "copy");
    ASSERT_TRUE(Backups().MoveIn(copy));

    ASSERT_TRUE(kept);
    EXPECT_EQ(Mode(*kept), 0600u);
    EXPECT_EQ(Mode(QDir(Backups().Folder()).filePath(QFileInfo(copy).fileName())), 0600u);
    const QString folders[] = {DataFolder(), DataFolder() + S("/tarnwick"),
                               DataFolder() + S("/tarnwick/backups"), Backups().Folder()};
    for (const QString& made : folders)
        EXPECT_EQ(Mode(made), 0700u) << made.toStdString();
}

// An earlier release made the list's folder with the umask's mode.
TEST_F(ListBackups, AnOpenFolderOfTheListIsClosedAtTheNextVersion) {
    const CommonUmask umask;
    ASSERT_TRUE(QDir().mkpath(Backups().Folder()));
    ASSERT_EQ(Mode(Backups().Folder()), 0755u);

    Keep("version");

    EXPECT_EQ(Mode(Backups().Folder()), 0700u);
}

} // namespace
