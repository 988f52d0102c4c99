/*
 * Checks the list file's write, read and load paths against one another on real files in a
 * temporary folder. WriteListFile turns a BookmarkTree into scrambled entry lines ended by CR LF.
 * ReadListLines gives the plain lines back, or nullopt when the path can't be read. RebuildTree or
 * LoadListFile turn lines into a tree again, so most tests go round through two of these and
 * compare the NodesOf results. gtest builds a new fixture for each test, so each test gets its own
 * empty folder and no file outlives it.
 */
#include "store/ListFile.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/Rebuild.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::Line;
using support::S;

using store::BookmarkTree;
using support::KeyedTexts;
using support::Scrambled;

class ListFile : public testing::Test {
protected:
    // Every path the tests use lies under this folder, so a folder that failed to be created stops
    // the test before any file is touched.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The default name is the list's own; tests pass another name only where a path must differ
    // from it, such as a folder standing where a file would be.
    QString Path(const char* name = "AddressList.dat") const { return folder.filePath(S(name)); }

    QTemporaryDir folder;
};

TEST_F(ListFile, WritesEveryNodeAsAScrambledEntryLineEndedByCrLf) {
    BookmarkTree tree;
    tree.AddRoot(S("ZU01"), S("Caf\u00e9"));
    tree.AddChild(S("ZU01"), S("ZU01 01"), S("Euro http://\u20ac"));

    ASSERT_TRUE(store::WriteListFile(Path(), tree));

    EXPECT_EQ(support::ReadBytes(Path()),
              Scrambled("ZU01\\*\\Caf\xe9\r\nZU01 01\\*\\Euro http://\x80\r\n"));
}

TEST_F(ListFile, AnEmptyTreeIsAnEmptyFileThatReadsBackEmpty) {
    BookmarkTree tree;
    ASSERT_TRUE(store::WriteListFile(Path(), tree));
    EXPECT_EQ(support::ReadBytes(Path()), QByteArray());

    // Reading the empty file gives one empty line (see the cases below), and rebuilding from it
    // must clear the node added here rather than keep it.
    tree.AddRoot(S("ZU01"), S("stays?"));
    store::RebuildTree(tree, *store::ReadListLines(Path()));
    EXPECT_EQ(tree.Count(), 0);
}

TEST_F(ListFile, ATreeWrittenAndReadBackIsTheSame) {
    BookmarkTree written;
    // The children are given after both roots, and one text has letters beyond ASCII, so both
    // order and encoding go through the round trip.
    store::RebuildTree(written, {Line("ZU01", "News"), Line("ZU02", "Tools"),
                                 Line("ZU01 01", "a http://a"), Line("ZU01 02", "b http://b"),
                                 Line("ZU02 01", "\u00c5ngstr\u00f6m http://x")});
    ASSERT_TRUE(store::WriteListFile(Path(), written));

    BookmarkTree read;
    store::RebuildTree(read, *store::ReadListLines(Path()));

    EXPECT_EQ(support::NodesOf(read), support::NodesOf(written));
}

TEST_F(ListFile, OnlyCrLfEndsALine) {
    // Each case pairs a file's unscrambled bytes with the lines the reader must give. A bare LF or
    // a lone CR stays inside its line, and whatever follows the last CR LF, even nothing, is one
    // more line: "a\r\nb\r\n" gives a, b and an empty line, and an empty file gives one empty
    // line.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"a\r\nb\r\n", {S("a"), S("b"), S("")}},
        {"a\r\nb", {S("a"), S("b")}},
        {"a\nb\n", {S("a\nb\n")}},
        {"a\rb\r\n\r\nc", {S("a\rb"), S(""), S("c")}},
        {"a\r\r\nb", {S("a\r"), S("b")}},
        {"a\r", {S("a\r")}},
        {"\r\n", {S(""), S("")}},
        {"", {S("")}},
    };
    for (const auto& [plain, lines] : cases) {
        // The cases are given as plain bytes and scrambled here, so they read as the lines they
        // stand for.
        support::WriteBytes(Path(), Scrambled(plain));
        EXPECT_EQ(store::ReadListLines(Path()), lines) << plain.toStdString();
    }
}

TEST_F(ListFile, ReadingAMissingFileOrAFolderFailsAndCreatesNothing) {
    // Reading must not create the file, and a folder at the path fails just as a missing file
    // does.
    EXPECT_EQ(store::ReadListLines(Path()), std::nullopt);
    EXPECT_FALSE(QFile::exists(Path()));

    ASSERT_TRUE(QDir(folder.path()).mkdir(S("AddressList.dat")));
    EXPECT_EQ(store::ReadListLines(Path()), std::nullopt);
}

// Names and addresses in any script keep every character: such a list is written in UTF-8,
// which the reader tells from the code page by its bytes.
TEST_F(ListFile, TextsInAnyScriptAreKeptWhole) {
    const QStringList lines = {
        Line("ZU01", "\u041c\u043e\u0441\u043a\u0432\u0430"), Line("ZU02", "Caf\u00e9\u20ac"),
        Line("ZU01 01", "\u041c\u043e\u0441\u043a\u0432\u0430 "
                        "https://ru.wikipedia.org/wiki/\u041c\u043e\u0441\u043a\u0432\u0430"),
        Line("ZU01 02", "\u6771\u4eac\U0001F5FC https://ja.example/\u6771\u4eac"),
        Line("ZU02 01", "\u00c3\u00a9t\u00e9 http://\u03b5\u03bb.example/")};
    BookmarkTree tree;
    store::RebuildTree(tree, lines);
    ASSERT_TRUE(store::WriteListFile(Path(), tree));

    // The reader gives the written lines plus the empty line that follows the last CR LF.
    EXPECT_EQ(store::ReadListLines(Path()), lines + QStringList{S("")});
    BookmarkTree loaded;
    ASSERT_EQ(store::LoadListFile(loaded, Path()), store::ListFileLoad::FromFile);
    EXPECT_EQ(support::NodesOf(loaded), support::NodesOf(tree));
    // One text that doesn't fit the code page makes the whole file UTF-8, even lines like Café€
    // that would fit it.
    EXPECT_EQ(support::ReadBytes(Path()), Scrambled((lines.join(S("\r\n")) + S("\r\n")).toUtf8()));
}

// The older program reads the code page: a list that fits it is written byte for byte as that
// program writes it, and its files read as before. Only a code-page text whose bytes would pass
// for UTF-8 goes in UTF-8, so that it too comes back as it was.
TEST_F(ListFile, ListsThatFitTheCodePageKeepItsBytes) {
    struct Case {
        const char* name;
        QString text;
        QByteArray plainBytes;
    };
    // In the second case the code-page bytes C3 A9 would also be valid UTF-8 for one other letter,
    // so the expected bytes are the four UTF-8 bytes of the two letters.
    const Case cases[] = {{"accents and the euro sign", S("Caf\u00e9 http://x/\u20ac"),
                           QByteArray("Caf\xe9 http://x/\x80")},
                          {"two code-page letters that read as one UTF-8 letter", S("\u00c3\u00a9"),
                           QByteArray("\xc3\x83\xc2\xa9")},
                          {"ASCII alone", S("News http://n/"), QByteArray("News http://n/")}};
    for (const Case& c : cases) {
        BookmarkTree tree;
        tree.AddRoot(S("ZU01"), c.text);
        ASSERT_TRUE(store::WriteListFile(Path(), tree)) << c.name;

        EXPECT_EQ(support::ReadBytes(Path()), Scrambled("ZU01\\*\\" + c.plainBytes + "\r\n"))
            << c.name;
        EXPECT_EQ(store::ReadListLines(Path()), (QStringList{S("ZU01\\*\\") + c.text, S("")}))
            << c.name;
    }
    // A file whose code-page bytes are not valid UTF-8, such as the curly quotes 0x93 and 0x94
    // here, is read as the code page.
    support::WriteBytes(Path(), Scrambled("ZU01\\*\\Caf\xe9 \x93quoted\x94\r\n"));
    EXPECT_EQ(store::ReadListLines(Path()),
              (QStringList{S("ZU01\\*\\Caf\u00e9 \u201cquoted\u201d"), S("")}));
}

TEST_F(ListFile, AShorterTreeLeavesNoTraceOfALongerFile) {
    BookmarkTree longer;
    // Twenty groups make the first file far longer than the second, so any tail left from it would
    // show in the bytes.
    for (int group = 1; group <= 20; ++group)
        longer.AddRoot(store::GroupKey(group), QStringLiteral("Group%1").arg(group));
    ASSERT_TRUE(store::WriteListFile(Path(), longer));
    BookmarkTree shorter;
    shorter.AddRoot(S("ZU01"), S("Only"));

    ASSERT_TRUE(store::WriteListFile(Path(), shorter));

    EXPECT_EQ(support::ReadBytes(Path()), Scrambled("ZU01\\*\\Only\r\n"));
}

TEST_F(ListFile, AFailedWriteKeepsTheOldFileWhole) {
    support::WriteListFileLines(Path(), {Line("ZU01", "Old")});
    const QByteArray old = support::ReadBytes(Path());
    BookmarkTree tree;
    tree.AddRoot(S("ZU01"), S("New"));

    // A list file that has become a folder, and a folder that is a file, can't be written.
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("folder.dat")));
    // The write must fail without removing or replacing the folder that stands at its path.
    EXPECT_FALSE(store::WriteListFile(Path("folder.dat"), tree));
    EXPECT_TRUE(QFileInfo(Path("folder.dat")).isDir());
    // This path runs through the list file as if it were a folder; the write fails, and it must
    // not change that file either.
    EXPECT_FALSE(store::WriteListFile(Path("AddressList.dat/inside.dat"), tree));

    EXPECT_EQ(support::ReadBytes(Path()), old);
}

TEST_F(ListFile, WithoutAListFileTheDefaultListIsLoaded) {
    BookmarkTree tree;

    // With no file, the load fills the tree with the built-in list and reports that it did.
    EXPECT_EQ(store::LoadListFile(tree, Path()), store::ListFileLoad::DefaultList);

    EXPECT_EQ(support::NodesOf(tree),
              (KeyedTexts{{S("ZU01"), S("MostUsedURLs")},
                          {S("ZU02"), S("Search")},
                          {S("ZU03"), S("Group3")},
                          {S("ZU04"), S("Group4")},
                          {S("ZU01 01"), S("AOL https://www.aol.com/")},
                          {S("ZU01 02"), S("FaceBook https://www.facebook.com/")},
                          {S("ZU02 01"), S("Google https://www.google.com/")}}));
    // Loading the default list creates no file at the path.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(ListFile, LoadRenumbersTheFileAndSaveWritesItBack) {
    // A group keyed ZU03 with child ZU03 04 comes back as ZU01 and ZU01 01: the load renumbers
    // keys from one, and the write keeps the new keys.
    support::WriteListFileLines(Path(), {Line("ZU03", "Tools"), Line("ZU03 04", "t http://t")});
    BookmarkTree tree;

    EXPECT_EQ(store::LoadListFile(tree, Path()), store::ListFileLoad::FromFile);
    ASSERT_TRUE(store::WriteListFile(Path(), tree));

    EXPECT_EQ(support::ReadBytes(Path()),
              Scrambled("ZU01\\*\\Tools\r\nZU01 01\\*\\t http://t\r\n"));
}

// The load splits the file's bytes into lines itself; it must find the lines that the line
// reader finds: at CR LF only, also right after a lone CR, and up to a last line without one.
TEST_F(ListFile, LoadFindsTheLinesThatTheLineReaderFinds) {
    // The files cover a CR right before CR LF, a CR and an LF inside lines, a last line without CR
    // LF, an empty line between entries, a file of empty lines only, and high bytes with no line
    // end at all.
    const QByteArray files[] = {
        "ZU02\\*\\B\r\r\nZU01\\*\\A\rx\r\nZU01 01\\*\\a\n http://a\r\nZU02 01\\*\\b http://b",
        "ZU01\\*\\A\r\nZU01 01\\*\\a http://a\r\n\r\nZU01 02\\*\\after the end http://z\r\n",
        "\r\n\r\n", "ZU01\\*\\\x80\xff"};
    for (const QByteArray& plain : files) {
        support::WriteBytes(Path(), Scrambled(plain));
        BookmarkTree loaded;
        ASSERT_EQ(store::LoadListFile(loaded, Path()), store::ListFileLoad::FromFile);
        BookmarkTree read;
        store::RebuildTree(read, *store::ReadListLines(Path()));
        // Whatever nodes the lines yield, the load must yield the same ones.
        EXPECT_EQ(support::NodesOf(loaded), support::NodesOf(read)) << plain.toStdString();
    }
    // The first file's lone CR and LF stay inside their lines, and the tree drops them.
    support::WriteBytes(Path(), Scrambled(files[0]));
    BookmarkTree tree;
    ASSERT_EQ(store::LoadListFile(tree, Path()), store::ListFileLoad::FromFile);
    // ZU01 is listed first here although the file gave ZU02 first.
    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("Ax")},
                                                  {S("ZU02"), S("B")},
                                                  {S("ZU01 01"), S("a http://a")},
                                                  {S("ZU02 01"), S("b http://b")}}));
}

TEST_F(ListFile, AnEmptyListFileGivesAnEmptyTreeAndNoDefaultList) {
    // An existing empty file is a list with no entries, so the default list must not fill it in.
    support::WriteBytes(Path(), {});
    BookmarkTree tree;

    EXPECT_EQ(store::LoadListFile(tree, Path()), store::ListFileLoad::FromFile);
    EXPECT_EQ(tree.Count(), 0);
}

TEST_F(ListFile, AListFileThatCantBeReadIsReportedAndLeavesTheTreeEmpty) {
    // A folder at the list path can't be read; the load reports that and adds nothing, not even
    // the default list.
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("AddressList.dat")));
    BookmarkTree tree;

    EXPECT_EQ(store::LoadListFile(tree, Path()), store::ListFileLoad::Unreadable);
    EXPECT_EQ(tree.Count(), 0);
}

} // namespace
