#include "editing/ModeActions.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/Rebuild.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace {

using support::S;

using store::BookmarkTree;
using support::KeyedTexts;

QString Line(const QString& key, const QString& text) {
    return store::EntryLine(key, text);
}

// Groups named G1, G2, ... with the given numbers of URLs named u1, u2, ...
void Fill(BookmarkTree& tree, std::initializer_list<int> urlsPerGroup) {
    QStringList lines;
    int group = 0;
    for (int urls : urlsPerGroup) {
        // Pre-incrementing makes the first group number 1, key ZU01.
        const QString key = store::GroupKey(++group);
        lines.append(Line(key, QStringLiteral("G%1").arg(group)));
        for (int url = 1; url <= urls; ++url)
            lines.append(Line(store::UrlKey(key, url), QStringLiteral("u%1 http://%1").arg(url)));
    }
    // RebuildTree replaces what the tree held, so filling twice leaves only the second contents.
    store::RebuildTree(tree, lines);
}

// Items are numbered from 1 to Count(). It returns nullptr when no node has the key.
store::BookmarkNode* NodeWithKey(const BookmarkTree& tree, const char* key) {
    for (int index = 1; index <= tree.Count(); ++index) {
        if (tree.Item(index)->Key() == S(key))
            return tree.Item(index);
    }
    return nullptr;
}

void SelectKey(BookmarkTree& tree, const char* key) {
    store::BookmarkNode* node = NodeWithKey(tree, key);
    // ASSERT_NE only leaves this helper on failure; the calling test carries on.
    ASSERT_NE(node, nullptr) << key;
    tree.Select(*node);
}

// Keys are listed in item order, so exactly one expanded group gives a one-element list.
QStringList ExpandedKeys(const BookmarkTree& tree) {
    QStringList keys;
    for (int index = 1; index <= tree.Count(); ++index) {
        if (tree.Item(index)->Expanded())
            keys.append(tree.Item(index)->Key());
    }
    return keys;
}

TEST(AddUrlAction, AddsLastInTheSelectedGroupAndUnfoldsIt) {
    // Each case gives how many URLs the middle group already has and the key its new URL must get.
    // For example, 9 existing URLs give "ZU02 10", and 98 give "ZU02 99".
    const std::pair<int, const char*> cases[] = {{0, "ZU02 01"}, {9, "ZU02 10"}, {98, "ZU02 99"}};
    for (const auto& [urls, newKey] : cases) {
        BookmarkTree tree;
        Fill(tree, {1, urls, 1});
        SelectKey(tree, "ZU02");

        editing::AddUrlAction(tree, S("My Site"), S("  http://new/ x  "));

        const store::BookmarkNode* added = NodeWithKey(tree, newKey);
        ASSERT_NE(added, nullptr) << newKey;
        EXPECT_EQ(added->Text(), S("MySite http://new/ x"));
        EXPECT_EQ(tree.NextSibling(*added), nullptr);
        EXPECT_EQ(ExpandedKeys(tree), QStringList{S("ZU02")});
        // The count is 3 groups, one URL each in the outer groups, the existing middle URLs, and
        // the new one.
        EXPECT_EQ(tree.Count(), 3 + 2 + urls + 1);
    }
}

TEST(AddUrlAction, RefusesNoUrlAndTheSchemeAloneExactlyAsTyped) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"http://", false},
        {"HTTP://", true},
        {" http://", true},
    };
    for (const auto& [url, added] : cases) {
        BookmarkTree tree;
        Fill(tree, {0});
        SelectKey(tree, "ZU01");

        editing::AddUrlAction(tree, S("n"), S(url));

        EXPECT_EQ(tree.Count(), added ? 2 : 1) << url;
    }
}

TEST(AddUrlAction, AnEmptyNameLeavesTheTextStartingWithTheSpace) {
    BookmarkTree tree;
    Fill(tree, {0});
    SelectKey(tree, "ZU01");

    editing::AddUrlAction(tree, S(" "), S("http://x"));

    // The one-space name becomes empty, so the text is a space followed by the URL.
    EXPECT_EQ(NodeWithKey(tree, "ZU01 01")->Text(), S(" http://x"));
}

TEST(AddUrlAction, WithAUrlNodeSelectedNothingIsAddedButTheTreeIsRebuilt) {
    BookmarkTree tree;
    Fill(tree, {2});
    SelectKey(tree, "ZU01 02");
    const KeyedTexts before = support::NodesOf(tree);

    editing::AddUrlAction(tree, S("n"), S("http://x"));

    EXPECT_EQ(support::NodesOf(tree), before);
    // Nothing changed in the texts, but the selection is gone after the rebuild.
    EXPECT_EQ(tree.SelectedItem(), nullptr);
}

TEST(AddUrlAction, TheHundredthUrlOfAGroupIsRefused) {
    BookmarkTree tree;
    Fill(tree, {99});
    SelectKey(tree, "ZU01");

    editing::AddUrlAction(tree, S("n"), S("http://x"));

    // One group plus 99 URLs is 100 nodes; the hundredth URL was not added and ZU01 99 keeps its
    // text.
    EXPECT_EQ(tree.Count(), 100);
    EXPECT_EQ(NodeWithKey(tree, "ZU01 99")->Text(), S("u99 http://99"));
}

TEST(AddUrlAction, WithNothingSelectedNothingChanges) {
    BookmarkTree tree;
    Fill(tree, {1});

    editing::AddUrlAction(tree, S("n"), S("http://x"));

    EXPECT_EQ(tree.Count(), 2);
}

TEST(AddGroupAction, AddsTheNextGroupLast) {
    struct Case {
        std::initializer_list<int> groups;
        const char* name;
        const char* key;
        const char* text;
    };
    // Each case gives the existing URLs per group, the typed name, and the expected key and text.
    // Four groups give the next key ZU05. Spaces are removed from the name, and a name of spaces
    // alone still adds a group with empty text.
    const Case cases[] = {
        {{}, "First", "ZU01", "First"},
        {{1, 0, 2, 0}, "Fifth", "ZU05", "Fifth"},
        {{0}, "Run Together ", "ZU02", "RunTogether"},
        {{0}, "   ", "ZU02", ""},
    };
    for (const Case& c : cases) {
        BookmarkTree tree;
        Fill(tree, c.groups);

        editing::AddGroupAction(tree, S(c.name));

        ASSERT_EQ(tree.rowCount(), static_cast<int>(c.groups.size()) + 1) << c.name;
        const store::BookmarkNode& last = *tree.Item(tree.rowCount());
        EXPECT_EQ(last.Key(), S(c.key));
        EXPECT_EQ(last.Text(), S(c.text));
        // The new group is added folded.
        EXPECT_TRUE(ExpandedKeys(tree).isEmpty());
    }
}

TEST(AddGroupAction, RefusesAnEmptyNameAndTheHundredthGroup) {
    BookmarkTree tree;
    Fill(tree, {0});
    editing::AddGroupAction(tree, S(""));
    EXPECT_EQ(tree.Count(), 1);

    BookmarkTree full;
    // Rebuilding from no lines gives an empty tree to fill with groups.
    store::RebuildTree(full, {});
    for (int group = 0; group < 99; ++group)
        editing::AddGroupAction(full, S("g"));
    ASSERT_EQ(full.rowCount(), 99);
    editing::AddGroupAction(full, S("g"));
    // The hundredth group is refused, leaving 99.
    EXPECT_EQ(full.rowCount(), 99);
}

TEST(RenameAction, AUrlGetsANewWebsiteNameAndKeepsItsUrlAndKey) {
    // Each case gives the old text, the typed name and the expected text. The URL is taken as the
    // second space-separated field. A third field is dropped, and a double space leaves an empty
    // URL, so the text becomes the bare name. Spaces and tabs are removed from the name.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"u1 http://1", "New Name", "NewName http://1"},
        {"u1 http://1 third", "x", "x http://1"},
        {"u1 http://1", "   ", " http://1"},
        {"u1  http://1", "x", "x"},
        {"u1  http://1", "x\t", "x"},
    };
    for (const auto& [text, name, renamed] : cases) {
        BookmarkTree tree;
        store::RebuildTree(tree, {Line(S("ZU01"), S("G")), Line(S("ZU01 01"), S(text))});
        SelectKey(tree, "ZU01 01");

        editing::RenameUrlAction(tree, S(name));

        EXPECT_EQ(support::NodesOf(tree),
                  (KeyedTexts{{S("ZU01"), S("G")}, {S("ZU01 01"), S(renamed)}}))
            << text;
    }
}

TEST(RenameAction, AGroupGetsOnlyANewText) {
    BookmarkTree tree;
    Fill(tree, {1, 1});
    SelectKey(tree, "ZU02");

    editing::RenameGroupAction(tree, S("New Tools"));

    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("G1")},
                                                  {S("ZU02"), S("NewTools")},
                                                  {S("ZU01 01"), S("u1 http://1")},
                                                  {S("ZU02 01"), S("u1 http://1")}}));
}

TEST(RenameAction, ChangesNothingForAnEmptyNameNoSelectionOrANodeOfTheOtherKind) {
    BookmarkTree tree;
    Fill(tree, {1});
    const KeyedTexts before = support::NodesOf(tree);

    // The calls run in order: both actions with nothing selected, then with a group selected and
    // with a URL selected. Each is either the wrong kind for the node or given an empty name.
    editing::RenameGroupAction(tree, S("x"));
    editing::RenameUrlAction(tree, S("x"));
    SelectKey(tree, "ZU01");
    editing::RenameUrlAction(tree, S("x"));
    editing::RenameGroupAction(tree, S(""));
    SelectKey(tree, "ZU01 01");
    editing::RenameGroupAction(tree, S("x"));
    editing::RenameUrlAction(tree, S(""));

    EXPECT_EQ(support::NodesOf(tree), before);
}

TEST(DeleteAction, AUrlGoesAndItsGroupIsRenumberedAndUnfolded) {
    BookmarkTree tree;
    Fill(tree, {3, 1});

    editing::DeleteAction(tree, NodeWithKey(tree, "ZU01 02")->Id());

    // u3 moved up to key ZU01 02, so the group's URLs stay numbered without a gap.
    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("G1")},
                                                  {S("ZU02"), S("G2")},
                                                  {S("ZU01 01"), S("u1 http://1")},
                                                  {S("ZU01 02"), S("u3 http://3")},
                                                  {S("ZU02 01"), S("u1 http://1")}}));
    // The group that lost a URL is unfolded.
    EXPECT_EQ(ExpandedKeys(tree), QStringList{S("ZU01")});
}

TEST(DeleteAction, AGroupGoesWithItsUrlsAndTheNextGroupTakesItsNumberUnfolded) {
    BookmarkTree tree;
    Fill(tree, {1, 2, 1});

    editing::DeleteAction(tree, NodeWithKey(tree, "ZU02")->Id());

    // G3 and its URL take number 2, and that number's group is unfolded.
    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("G1")},
                                                  {S("ZU02"), S("G3")},
                                                  {S("ZU01 01"), S("u1 http://1")},
                                                  {S("ZU02 01"), S("u1 http://1")}}));
    EXPECT_EQ(ExpandedKeys(tree), QStringList{S("ZU02")});
}

TEST(DeleteAction, TheLastGroupGoesAndEveryGroupStaysFolded) {
    BookmarkTree tree;
    Fill(tree, {1, 1});

    editing::DeleteAction(tree, NodeWithKey(tree, "ZU02")->Id());

    EXPECT_EQ(tree.Count(), 2);
    // With no group after it, nothing is unfolded.
    EXPECT_TRUE(ExpandedKeys(tree).isEmpty());
}

// A restore reads the same list anew: its nodes are other bookmarks, even with the same texts.
TEST(DeleteAction, ANodeThatIsGoneSinceTheConfirmationDeletesNothing) {
    BookmarkTree tree;
    Fill(tree, {2});
    // The id is taken before the second Fill, so it belongs to a node the rebuild discards.
    const store::BookmarkId confirmed = NodeWithKey(tree, "ZU01 02")->Id();
    Fill(tree, {2});
    SelectKey(tree, "ZU01 01");

    editing::DeleteAction(tree, confirmed);

    // The tree keeps its group and both URLs.
    EXPECT_EQ(tree.Count(), 3);
}

} // namespace
