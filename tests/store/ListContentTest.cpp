/*
 * Checks conversions between ListContent (groups, each a name with URL texts), its entry lines and
 * a BookmarkTree. Entry lines put every group key first, then the URL keys group by group. Lines
 * fed through RebuildTree and read back with ContentOfTree must give the same content.
 * ContentOfTree follows the tree's parent links, not the order in which nodes were added.
 */
#include "store/ListContent.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/Rebuild.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace store {

// Lets googletest show a group as "name: {url} {url}" when a comparison fails.
void PrintTo(const GroupContent& group, std::ostream* out) {
    *out << group.name.toStdString() << ':';
    for (const QString& url : group.urls)
        *out << " {" << url.toStdString() << '}';
}

} // namespace store

namespace {

using store::ListContent;
using support::Line;
using support::S;

TEST(ListContent, EntryLinesGiveTheGroupsThenTheUrlsGroupByGroup) {
    const ListContent content = {{S("News"), {S("a http://a/"), S("b http://b/")}},
                                 {S("Empty"), {}},
                                 {S("Tools"), {S("t http://t/")}}};

    // Groups are numbered from 1 by position, so "Empty" still takes ZU02 but gives no URL lines,
    // and "Tools" becomes ZU03.
    EXPECT_EQ(store::EntryLinesOf(content),
              QStringList({Line("ZU01", "News"), Line("ZU02", "Empty"), Line("ZU03", "Tools"),
                           Line("ZU01 01", "a http://a/"), Line("ZU01 02", "b http://b/"),
                           Line("ZU03 01", "t http://t/")}));
}

// Fills every group and URL number from 1 to MaxNumber, the largest list this numbering allows.
ListContent FullList() {
    ListContent full;
    for (int group = 1; group <= store::MaxNumber; ++group) {
        full.push_back({QStringLiteral("G%1").arg(group), {}});
        for (int url = 1; url <= store::MaxNumber; ++url)
            full.back().urls.push_back(QStringLiteral("u%1 http://x/%2/%1").arg(url).arg(group));
    }
    return full;
}

// Repeated names and texts, characters beyond ASCII, and a full list at the key scheme's limit.
TEST(ListContent, GoesThroughEntryLinesAndARebuildUnchanged) {
    const ListContent full = FullList();
    const ListContent odd = {
        {S("News"), {S("A http://a/"), S("A http://a/"), S("Gr\u00fc\u00dfe http://b/?q=\\x")}},
        {S("Empty"), {}},
        {S("News"), {S("c http://c/")}},
        {S("\u65e5\u672c"), {S("NoAddress")}}};

    // Both lists must survive entry lines and a rebuild, including duplicate names and texts.
    for (const ListContent* content : {&full, &odd}) {
        store::BookmarkTree tree;
        store::RebuildTree(tree, store::EntryLinesOf(*content));

        EXPECT_EQ(store::ContentOfTree(tree), *content);
    }
}

// The tree's shape is read, whatever the order in which its nodes were added.
TEST(ListContent, OfATreeFollowsItsGroupsAndTheirUrls) {
    store::BookmarkTree tree;
    tree.AddRoot(S("ZU01"), S("First"));
    tree.AddChild(S("ZU01"), S("ZU01 01"), S("a http://a/"));
    tree.AddRoot(S("ZU02"), S("Second"));
    // This child is added after the second root, yet it is read under "First".
    tree.AddChild(S("ZU01"), S("ZU01 02"), S("b http://b/"));

    EXPECT_EQ(store::ContentOfTree(tree),
              (ListContent{{S("First"), {S("a http://a/"), S("b http://b/")}}, {S("Second"), {}}}));
}

} // namespace
