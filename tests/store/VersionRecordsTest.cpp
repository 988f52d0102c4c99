#include "store/VersionRecords.h"

#include "support/Text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::S;

class VersionRecords : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(S("data"))));
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    QString ListPath() const { return folder.filePath(S("AddressList.dat")); }
    static QByteArray Version(int number) { return "version " + QByteArray::number(number); }

    QTemporaryDir folder;
};

// A conflict that comes after many writes still finds its base: the newest records are kept, in
// the order they were made (all within one second here), and the oldest go.
TEST_F(VersionRecords, TheNewestWritesAreKeptAndTheOldestGo) {
    const store::VersionRecords records(ListPath());
    for (int number = 1; number <= 150; ++number)
        records.RememberWrite(Version(number), Version(number - 1), Version(0));

    for (int number = 1; number <= 50; ++number)
        EXPECT_FALSE(records.WriteOf(Version(number)).has_value()) << number;
    for (int number = 51; number <= 150; ++number) {
        const std::optional<store::WriteRecord> record = records.WriteOf(Version(number));
        ASSERT_TRUE(record.has_value()) << number;
        EXPECT_EQ(record->previous, Version(number - 1)) << number;
        EXPECT_EQ(record->shared, Version(0)) << number;
    }
    EXPECT_TRUE(records.IsLastWrite(Version(150)));
    EXPECT_FALSE(records.IsLastWrite(Version(149)));
}

// A version that came from outside is on the way back too, but it is no write of this machine's.
TEST_F(VersionRecords, AVersionTakenInLeadsBackButIsNoWrite) {
    const store::VersionRecords records(ListPath());
    records.RememberWrite(Version(1), Version(0), Version(0));
    records.RememberIntake(Version(2), Version(1));
    records.RememberWrite(Version(3), Version(2), Version(2));

    EXPECT_EQ(records.PreviousOf(Version(3)), Version(2));
    EXPECT_EQ(records.PreviousOf(Version(2)), Version(1));
    EXPECT_FALSE(records.WriteOf(Version(2)).has_value());
    EXPECT_TRUE(records.IsLastWrite(Version(3)));
}

// A list that goes back to what it held before (a URL moved and moved back, say) still leads back
// to the versions before its first time, where the merge base may be.
TEST_F(VersionRecords, AVersionHeldTwiceLeadsBackPastItsFirstTime) {
    const store::VersionRecords records(ListPath());
    records.RememberWrite(Version(1), Version(0), Version(0));
    records.RememberWrite(Version(2), Version(1), Version(0));
    records.RememberWrite(Version(3), Version(2), Version(0));
    records.RememberWrite(Version(2), Version(3), Version(0));
    records.RememberIntake(Version(4), Version(2));

    const std::vector<QByteArray> way = {Version(4), Version(2), Version(3),
                                         Version(2), Version(1), Version(0)};
    EXPECT_EQ(records.WayBack(Version(4), 100), way);
    EXPECT_EQ(records.WayBack(Version(4), 3),
              std::vector<QByteArray>(way.begin(), way.begin() + 3));
    EXPECT_EQ(records.WayBack(Version(9), 100), std::vector<QByteArray>{Version(9)});
}

// The records hold the user's addresses: their folder and files are the user's alone.
TEST_F(VersionRecords, TheRecordsAreTheUsersAlone) {
    const store::VersionRecords records(ListPath());
    records.RememberWrite(Version(1), Version(0), Version(0));
    const QString data = folder.filePath(S("data/tarnwick/versions"));
    const QStringList folders = QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QDir kept(QDir(data).filePath(folders.front()));
    EXPECT_EQ(QFile(kept.path()).permissions() & 0x0077, QFileDevice::Permissions());
    for (const QString& file : kept.entryList(QDir::Files)) {
        EXPECT_EQ(QFile(kept.filePath(file)).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser)
            << file.toStdString();
    }
}

} // namespace
