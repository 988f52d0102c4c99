#include "find/BookmarkFinder.h"
#include "store/BookmarkText.h"
#include "store/BookmarkTree.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace {

using support::S;

class BookmarkFinderTest : public testing::Test {
protected:
    void SetUp() override {
        const std::pair<const char*, std::vector<const char*>> groups[] = {
            {"News",
             {"TheGuardian https://www.theguardian.com/uk",
              "HackerNews https://news.ycombinator.com/",
              "Digest https://mail.example.org/digest"}},
            {"Search",
             {"Google https://www.google.com/", "GoogleMaps https://maps.google.com/",
              "DuckDuckGo https://duckduckgo.com/"}},
            {"Café",
             {"Menu https://example.com/cafe-menu", "Boulangerie https://pain.example.fr/"}},
            {"WorkTools",
             {"Mail https://mail.example.com/inbox", "Wiki https://wiki.example.com/Guardian-Rota",
              "Notes"}},
        };
        int groupNumber = 0;
        for (const auto& [group, urls] : groups) {
            const QString groupKey = S("ZU%1").arg(++groupNumber, 2, 10, QLatin1Char('0'));
            tree.AddRoot(groupKey, S(group));
            int urlNumber = 0;
            for (const char* url : urls)
                tree.AddChild(groupKey,
                              groupKey + S(" %1").arg(++urlNumber, 2, 10, QLatin1Char('0')),
                              S(url));
        }
    }

    QStringList Found(const QString& search) {
        QStringList names;
        for (const store::BookmarkNode* node : finder.Matches(search))
            names.append(store::WebsiteNameOf(node->Text()).toString());
        return names;
    }

    store::BookmarkTree tree;
    find::BookmarkFinder finder{tree};
};

TEST_F(BookmarkFinderTest, FindsByWordStartsBestFirst) {
    const std::pair<const char*, QStringList> cases[] = {
        // The website name itself, then a name that begins with it.
        {"google", {S("Google"), S("GoogleMaps")}},
        {"GOOGLE", {S("Google"), S("GoogleMaps")}},
        {"google maps", {S("GoogleMaps")}},
        // A word inside a name that has no spaces.
        {"maps", {S("GoogleMaps")}},
        {"tools", {S("Mail"), S("Wiki"), S("Notes")}},
        // Without accents, either way round.
        {"cafe", {S("Menu"), S("Boulangerie")}},
        {"CAFÉ menu", {S("Menu")}},
        {"boulangérie", {S("Boulangerie")}},
        // The group's name: a name's match comes before the group's, the group's before the
        // address's, and ties keep the tree's order.
        {"news", {S("HackerNews"), S("TheGuardian"), S("Digest")}},
        {"mail", {S("Mail"), S("Digest")}},
        {"example", {S("Digest"), S("Menu"), S("Boulangerie"), S("Mail"), S("Wiki")}},
        // Host and path words; the scheme and "www." find nothing.
        {"guardian", {S("TheGuardian"), S("Wiki")}},
        {"guardian rota", {S("Wiki")}},
        {"rota guardian", {S("Wiki")}},
        {"inbox", {S("Mail")}},
        {"https", {}},
        {"www", {}},
        // One word may lie inside; several words must each begin a word.
        {"uard", {S("TheGuardian"), S("Wiki")}},
        {"uard rota", {}},
        {"news hacker", {S("HackerNews")}},
        {"news zebra", {}},
        {"zebra", {}},
        // A URL without an address is found by its name.
        {"notes", {S("Notes")}},
    };
    for (const auto& [search, names] : cases)
        EXPECT_EQ(Found(S(search)), names) << search;
}

TEST_F(BookmarkFinderTest, AnEmptySearchFindsEveryUrlInTheTreesOrder) {
    const QStringList all = {S("TheGuardian"), S("HackerNews"), S("Digest"), S("Google"),
                             S("GoogleMaps"),  S("DuckDuckGo"), S("Menu"),   S("Boulangerie"),
                             S("Mail"),        S("Wiki"),       S("Notes")};
    for (const char* search : {"", "   ", "\t"})
        EXPECT_EQ(Found(S(search)), all) << search;
}

// The finder follows the tree: what was added, renamed, moved or removed is found as it stands.
TEST_F(BookmarkFinderTest, FollowsTheTreesChanges) {
    ASSERT_EQ(Found(S("maps")), QStringList{S("GoogleMaps")});

    tree.SetText(*tree.Item(6), S("StreetMaps https://maps.example.org/"));
    tree.AddChild(S("ZU01"), S("ZU01 04"), S("MapsDaily https://daily.example.org/"));
    EXPECT_EQ(Found(S("maps")), (QStringList{S("MapsDaily"), S("StreetMaps"), S("GoogleMaps")}));

    tree.ExchangeBookmarks(*tree.Item(2), *tree.Item(4));
    EXPECT_EQ(Found(S("news")),
              (QStringList{S("HackerNews"), S("Digest"), S("TheGuardian"), S("MapsDaily")}));

    tree.Remove(tree.Item(1)->Index());
    EXPECT_EQ(Found(S("news")), QStringList());
}

} // namespace
