#include "browsers/InPlaceDatabase.h"
#include "support/FirefoxProfile.h"
#include "support/ListFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>

namespace {

using namespace Qt::StringLiterals;
using support::PlacesDatabase;

std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        const QString path = files.next();
        contents[path] = support::ReadBytes(path);
    }
    return contents;
}

int CountBookmarks(sqlite3* database) {
    sqlite3_stmt* statement = nullptr;
    int count = -1;
    if (database != nullptr &&
        sqlite3_prepare_v2(database, "SELECT count(*) FROM moz_bookmarks WHERE type = 1", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

class InPlace : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        places.AddBookmark(PlacesDatabase::Menu, u"One"_s, u"https://one.example/"_s);
        places.AddBookmark(PlacesDatabase::Menu, u"Two"_s, u"https://two.example/"_s);
    }

    QString Path() const { return folder.filePath(u"places.sqlite"_s); }

    QTemporaryDir folder;
    PlacesDatabase places{folder.path()};
};

TEST_F(InPlace, ReadsWhatTheLockingWriterKeepsInItsLog) {
    ASSERT_TRUE(QFileInfo::exists(Path() + u"-wal"_s));
    const browsers::InPlaceDatabase database(Path());

    ASSERT_NE(database.Handle(), nullptr);
    EXPECT_EQ(CountBookmarks(database.Handle()), 2);
    // What the writer adds after the opening is not part of the reading's log.
    places.AddBookmark(PlacesDatabase::Menu, u"Three"_s, u"https://three.example/"_s);
    EXPECT_EQ(CountBookmarks(database.Handle()), 2);
    EXPECT_EQ(CountBookmarks(browsers::InPlaceDatabase(Path()).Handle()), 3);
}

// Whatever is asked of it, the database and its log keep their bytes, no file comes beside them
// (no -shm, no journal), and the writer can go on.
TEST_F(InPlace, NeverWritesCreatesOrDeletesAnything) {
    const auto before = Contents(folder.path());
    const char* const writes[] = {
        "INSERT INTO moz_bookmarks (type, parent, position) VALUES (1, 2, 9)",
        "DELETE FROM moz_places",
        "PRAGMA wal_checkpoint(TRUNCATE)",
        "PRAGMA journal_mode = DELETE",
        "VACUUM",
        "CREATE TEMP TABLE scratch (x)",
        "ATTACH DATABASE 'other.sqlite' AS other",
    };
    for (const char* write : writes) {
        const browsers::InPlaceDatabase database(Path());
        ASSERT_EQ(CountBookmarks(database.Handle()), 2);
        sqlite3_exec(database.Handle(), write, nullptr, nullptr, nullptr);
        EXPECT_EQ(Contents(folder.path()), before) << write;
    }
    EXPECT_EQ(CountBookmarks(browsers::InPlaceDatabase(Path()).Handle()), 2);
    places.AddBookmark(PlacesDatabase::Menu, u"Three"_s, u"https://three.example/"_s);
}

TEST_F(InPlace, OpensNothingWhoseLogCantBeRead) {
    const QString log = Path() + u"-wal"_s;
    ASSERT_TRUE(QFile::rename(log, log + u".moved"_s));
    ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0644), 0);

    EXPECT_EQ(browsers::InPlaceDatabase(Path()).Handle(), nullptr);
}

TEST_F(InPlace, OpensNothingThatIsNoRegularFile) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"folder.sqlite"_s));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(u"pipe.sqlite"_s)).constData(), 0644), 0);

    for (const QString& name : {u"folder.sqlite"_s, u"pipe.sqlite"_s, u"missing.sqlite"_s}) {
        const browsers::InPlaceDatabase database(folder.filePath(name));
        EXPECT_EQ(CountBookmarks(database.Handle()), -1) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"missing.sqlite"_s)));
}

} // namespace
