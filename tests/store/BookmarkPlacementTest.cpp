#include "store/BookmarkPlacement.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/Rebuild.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"
#include "support/TreeInvariants.h"

#include <gtest/gtest.h>

namespace {

using support::KeyedTexts;
using support::Line;
using support::S;

store::BookmarkFolder Folder(const char* name, int count, const char* url = "http://u/") {
    store::BookmarkFolder folder{S(name), {}};
    for (int number = 1; number <= count; ++number)
        folder.bookmarks.push_back(
            {S("site") + QString::number(number), S(url) + QString::number(number)});
    return folder;
}

// Every key and text of a list, with the characters that HTML escapes and some that the ANSI code
// page can't hold, comes back from the bookmarks file. (That 99 groups of 99 fit is the test of
// the limits below.)
TEST(BookmarkPlacement, AListGoesThroughTheBookmarksFileAndComesBackWhole) {
    constexpr int Groups = 3;
    constexpr int UrlsInAGroup = 3;
    QStringList lines;
    for (int group = 1; group <= Groups; ++group) {
        const QString groupKey = store::GroupKey(group);
        lines.append(store::EntryLine(groupKey, S("G&<\"%1\">\u65e5").arg(group)));
        for (int url = 1; url <= UrlsInAGroup; ++url) {
            lines.append(store::EntryLine(
                store::UrlKey(groupKey, url),
                S("s'%1&amp; http://x.example/?g=%2&u=%1#<a>").arg(url).arg(group)));
        }
    }
    store::BookmarkTree tree;
    store::RebuildTree(tree, lines);
    store::BookmarkTree emptyAndOdd;
    store::RebuildTree(emptyAndOdd,
                       {Line("ZU01", "Empty"), Line("ZU02", "Odd"),
                        Line("ZU02 01", " http://no.name/"), Line("ZU02 02", "NoAddress"),
                        Line("ZU02 03", "a http://b/ c")});

    for (const store::BookmarkTree* written : {&tree, &emptyAndOdd}) {
        const QByteArray bytes = store::BookmarksHtmlBytes(store::FoldersOfTree(*written));
        const auto folders = store::ParseBookmarksHtml(store::BookmarksHtmlText(bytes));
        ASSERT_TRUE(folders);
        store::BookmarkTree read;

        const store::Placement placement = store::ReplaceWithFolders(read, *folders);

        EXPECT_EQ(support::NodesOf(read), support::NodesOf(*written));
        EXPECT_EQ(placement.leftOut, 0);
        EXPECT_EQ(support::BrokenInvariant(read), QString());
    }
}

TEST(BookmarkPlacement, ReplacingPlacesWhatFitsAndCountsEveryBookmarkLeftOut) {
    struct Case {
        std::vector<store::BookmarkFolder> folders;
        KeyedTexts nodes;
        int leftOut;
    };
    std::vector<store::BookmarkFolder> tooMany;
    for (int group = 1; group <= 101; ++group)
        tooMany.push_back(Folder("g", group == 100 ? 3 : 0));
    const Case cases[] = {
        // Names lose their spaces and what would break their entry line; a URL keeps its
        // inner spaces, as the add command keeps them.
        {{{S("My News"), {{S("The Daily"), S(" http://a/ b ")}, {S("t\tab"), S("http://t/")}}},
          {S("a\\*\\b\r\nc"), {}},
          {S("\\\\*\\*\\"), {}}},
         {{S("ZU01"), S("MyNews")},
          {S("ZU02"), S("abc")},
          {S("ZU03"), S("")},
          {S("ZU01 01"), S("TheDaily http://a/ b")},
          {S("ZU01 02"), S("tab http://t/")}},
         0},
        // A URL that a list file can't hold is left out, and said so.
        {{{S("G"),
           {{S("lf"), S("http://a/\nb")},
            {S("cr"), S("http://a/\rb")},
            {S("nul"), S("http://a/") + QChar(0) + S("b")},
            {S("sep"), S("http://a/\\*\\b")},
            {S("line separator"), S("http://a/") + QChar(0x2028) + S("b")},
            {S("ok"), S("http://ok/")}}}},
         {{S("ZU01"), S("G")}, {S("ZU01 01"), S("ok http://ok/")}},
         5},
        // Past the 99th URL of a group.
        {{Folder("Big", 102)}, {}, 3},
        // Past the 99th group: its bookmarks are left out with it.
        {tooMany, {}, 3},
    };
    for (const Case& each : cases) {
        store::BookmarkTree tree;
        tree.AddRoot(S("ZU01"), S("replaced"));

        const store::Placement placement = store::ReplaceWithFolders(tree, each.folders);

        EXPECT_EQ(placement.leftOut, each.leftOut);
        EXPECT_EQ(support::BrokenInvariant(tree), QString());
        // The cases at the limits leave the nodes to the test of the limits below.
        if (!each.nodes.empty()) {
            EXPECT_EQ(support::NodesOf(tree), each.nodes);
        }
    }
}

TEST(BookmarkPlacement, AFullGroupAndAFullTreeKeepTheirFirst99) {
    store::BookmarkTree tree;
    std::vector<store::BookmarkFolder> tooMany;
    for (int group = 1; group <= 101; ++group)
        tooMany.push_back(Folder(QString::number(group).toUtf8().constData(), 1));
    tooMany.front() = Folder("1", 100);

    EXPECT_EQ(store::ReplaceWithFolders(tree, tooMany).leftOut, 1 + 2);

    EXPECT_EQ(tree.Item(99)->Text(), S("99"));
    EXPECT_EQ(tree.Item(1)->Children().size(), 99u);
    EXPECT_EQ(tree.Item(1)->Children().back()->Text(), S("site99 http://u/99"));
}

TEST(BookmarkPlacement, MergingAddsAfterTheListsGroupsAndSkipsWhatAGroupHolds) {
    store::BookmarkTree tree;
    store::RebuildTree(tree, {Line("ZU01", "News"), Line("ZU02", "Tools"),
                              Line("ZU01 01", "a http://a/"), Line("ZU02 01", "t http://t/")});

    const store::Placement placement = store::MergeFolders(
        tree, {{S("Fresh"), {{S("f"), S("http://f/")}}},
               {S("News"), {{S("again"), S("http://a/")}, {S("b"), S("http://b/")}}},
               {S("Fresh"), {{S("f2"), S("http://f/")}, {S("g"), S("http://g/")}}}});

    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("News")},
                                                  {S("ZU02"), S("Tools")},
                                                  {S("ZU03"), S("Fresh")},
                                                  {S("ZU01 01"), S("a http://a/")},
                                                  {S("ZU01 02"), S("b http://b/")},
                                                  {S("ZU02 01"), S("t http://t/")},
                                                  {S("ZU03 01"), S("f http://f/")},
                                                  {S("ZU03 02"), S("g http://g/")}}));
    EXPECT_EQ(placement.urlsAdded, 3);
    EXPECT_EQ(placement.groupsAdded, 1);
    EXPECT_EQ(placement.alreadyThere, 2);
    EXPECT_EQ(placement.leftOut, 0);
}

// A folder goes into the group whose name it takes as a group: the name without its spaces and
// what would break its entry line.
TEST(BookmarkPlacement, MergingFindsTheGroupByTheNameThatTheFolderWouldGet) {
    store::BookmarkTree tree;
    store::RebuildTree(tree, {Line("ZU01", "MyNews"), Line("ZU01 01", "a http://a/")});

    const store::Placement placement = store::MergeFolders(
        tree, {{S(" My News "), {{S("a"), S("http://a/")}, {S("b"), S("http://b/")}}},
               {S("My\tNews"), {{S("c"), S("http://c/")}}}});

    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("MyNews")},
                                                  {S("ZU01 01"), S("a http://a/")},
                                                  {S("ZU01 02"), S("b http://b/")},
                                                  {S("ZU01 03"), S("c http://c/")}}));
    EXPECT_EQ(placement.groupsAdded, 0);
    EXPECT_EQ(placement.alreadyThere, 1);
}

} // namespace
