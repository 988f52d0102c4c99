/*
 * Tests ReadListSetting and WriteListSetting on a settings file in a temporary folder. Reading
 * finds the list key in the file's leading lines or under [General], and resolves ~ and relative
 * paths against the home folder. Writing sets that key while keeping every other line. A missing
 * file names no list and is no problem; a file that can't be read or written gives a problem and
 * changes nothing.
 */
#include "store/ListSetting.h"

#include "support/ListFiles.h"
#include "support/Text.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::S;

class ListSetting : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The file lies in a subfolder that only Write creates, so a test that doesn't write sees
    // neither the folder nor the file.
    QString File() const { return folder.filePath(S("tarnwick/tarnwick.conf")); }
    void Write(const QByteArray& text) const {
        ASSERT_TRUE(QDir().mkpath(folder.filePath(S("tarnwick"))));
        support::WriteBytes(File(), text);
    }

    QTemporaryDir folder;
};

// What the settings file says of the list, as the user or the program wrote it.
TEST_F(ListSetting, TheListIsReadWhereverTheFileNamesIt) {
    const QString home = QDir::homePath();
    // Spaces around the key and the value are trimmed, while commas and inner spaces stay. A
    // leading ~ or a relative path is taken from the home folder, and the last list line wins. A
    // key under another section, or a longer name starting with list, is ignored.
    const struct {
        const char* text;
        QString path;
    } cases[] = {
        {"", QString()},
        {"find-shortcut=Ctrl+Alt+B\n", QString()},
        {"list=/sync/AddressList.dat\n", S("/sync/AddressList.dat")},
        {"find-shortcut=none\n  list = /a b/Address, List.dat  \n", S("/a b/Address, List.dat")},
        {"[General]\nlist=/sync/AddressList.dat\n", S("/sync/AddressList.dat")},
        {"list=~/Sync/AddressList.dat", home + S("/Sync/AddressList.dat")},
        {"list=Sync/AddressList.dat", home + S("/Sync/AddressList.dat")},
        {"list=/old.dat\nlist=/new.dat\n", S("/new.dat")},
        {"[Other]\nlist=/elsewhere.dat\n", QString()},
        {"listing=/not/this.dat\n", QString()},
    };
    for (const auto& one : cases) {
        Write(one.text);
        const store::ListSetting setting = store::ReadListSetting(File());
        EXPECT_EQ(setting.path, one.path) << one.text;
        // None of these, not even the empty file, counts as a problem.
        EXPECT_TRUE(setting.problem.isEmpty()) << one.text;
    }
}

TEST_F(ListSetting, AMissingFileNamesNoListAndAnUnreadableOneSaysWhy) {
    // A missing file is not a problem; it just names no list.
    EXPECT_TRUE(store::ReadListSetting(File()).path.isEmpty());
    EXPECT_TRUE(store::ReadListSetting(File()).problem.isEmpty());

    // A folder at the file's path can't be read, and the problem names that path.
    ASSERT_TRUE(QDir().mkpath(File()));
    const store::ListSetting unreadable = store::ReadListSetting(File());
    EXPECT_TRUE(unreadable.path.isEmpty());
    EXPECT_TRUE(unreadable.problem.contains(File())) << unreadable.problem.toStdString();
}

// The program writes its setting into the file that the user may have written by hand: every
// other line stays as it was, and the setting is read back as written.
TEST_F(ListSetting, WritingTheListKeepsEveryOtherLine) {
    // A new setting goes above the first line of the file, or of its [General] section, and an
    // existing one is replaced where it stands. A missing final newline is added, and a list line
    // under [Other] is left alone.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {nullptr, "list=/sync/AddressList.dat\n"},
        {"", "list=/sync/AddressList.dat\n"},
        {"# my keys\nfind-shortcut=Ctrl+Alt+K",
         "list=/sync/AddressList.dat\n# my keys\nfind-shortcut=Ctrl+Alt+K\n"},
        {"find-shortcut=none\nlist=/old.dat\n# end\n",
         "find-shortcut=none\nlist=/sync/AddressList.dat\n# end\n"},
        {"[General]\nfind-shortcut=none\n[Other]\nlist=/other.dat\n",
         "[General]\nlist=/sync/AddressList.dat\nfind-shortcut=none\n[Other]\nlist=/other.dat\n"},
    };
    for (const auto& one : cases) {
        QFile::remove(File());
        if (one.before)
            Write(one.before);
        QString error;
        ASSERT_TRUE(store::WriteListSetting(File(), S("/sync/AddressList.dat"), &error))
            << error.toStdString();
        EXPECT_EQ(support::ReadBytes(File()), QByteArray(one.after)) << one.before;
        EXPECT_EQ(store::ReadListSetting(File()).path, S("/sync/AddressList.dat"));
    }
}

TEST_F(ListSetting, AFileThatCantBeWrittenChangesNothingAndSaysWhy) {
    // A file standing where the setting's folder would be makes the write fail with an error.
    support::WriteBytes(folder.filePath(S("tarnwick")), "a file where the folder should be");
    QString error;
    EXPECT_FALSE(store::WriteListSetting(File(), S("/sync/AddressList.dat"), &error));
    EXPECT_FALSE(error.isEmpty());

    QFile::remove(folder.filePath(S("tarnwick")));
    Write("list=/old.dat\n");
    // A path holding a line break is refused, and the file keeps its old bytes.
    EXPECT_FALSE(store::WriteListSetting(File(), S("/two\nlines.dat"), &error));
    EXPECT_EQ(support::ReadBytes(File()), QByteArray("list=/old.dat\n"));
}

} // namespace
