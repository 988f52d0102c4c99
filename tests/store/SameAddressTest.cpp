/*
 * Checks when two addresses count as the same. store::SameAddress is checked in both orders and
 * must agree with equality of store::ComparableAddress. A ListedAddresses, built once from a tree,
 * must find the first bookmark whose address matches a given one and report its group text and
 * name.
 */
#include "store/SameAddress.h"
#include "store/BookmarkTree.h"
#include "store/ListedAddresses.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Two addresses and whether they must count as the same.
struct AddressPair {
    const char* first;
    const char* second;
    bool same;
};

// Only the case of the scheme and the host, and a slash at the end, are folded.
const AddressPair Pairs[] = {
    {"https://example.com/", "https://example.com/", true},
    {"HTTPS://Example.com", "https://example.com/", true},
    {"https://EXAMPLE.COM/path", "https://example.com/path", true},
    {"Http://Example.com/docs/", "http://example.com/docs", true},
    {"https://User@EXAMPLE.com/", "https://User@example.com", true},
    {"https://example.com:8080/a", "HTTPS://EXAMPLE.COM:8080/a", true},
    {"https://example.com/a?q=1", "https://Example.com/a?q=1", true},
    {"example.com/", "example.com", true},
    {"https://example.com/Path", "https://example.com/path", false},
    {"http://example.com/", "https://example.com/", false},
    {"https://example.com/a?Q=1", "https://example.com/a?q=1", false},
    {"https://example.com/a#Top", "https://example.com/a#top", false},
    {"https://example.com/?q=1", "https://example.com/?q=2", false},
    {"https://example.com/a#x", "https://example.com/a", false},
    {"https://user@example.com/", "https://User@example.com/", false},
    {"https://example.com:443/", "https://example.com/", false},
    {"https://www.example.com/", "https://example.com/", false},
    {"https://example.com//", "https://example.com", false},
    {"Example.com", "example.com", false},
    {"https://example.com", "", false},
};

TEST(SameAddress, FoldsOnlyTheCaseOfSchemeAndHostAndASlashAtTheEnd) {
    for (const auto& [first, second, same] : Pairs) {
        const QString a = QString::fromUtf8(first);
        const QString b = QString::fromUtf8(second);
        EXPECT_EQ(store::SameAddress(a, b), same) << first << " / " << second;
        EXPECT_EQ(store::SameAddress(b, a), same) << second << " / " << first;
        EXPECT_EQ(store::ComparableAddress(a) == store::ComparableAddress(b), same)
            << first << " / " << second;
    }
}

TEST(ListedAddresses, FindsTheFirstBookmarkInTheTreesOrder) {
    store::BookmarkTree tree;
    tree.AddRoot(u"ZU02"_s, u"Tools"_s);
    tree.AddRoot(u"ZU01"_s, u"Search"_s);
    tree.AddChild(u"ZU02"_s, u"ZU02 01"_s, u"Maps https://Maps.example.com/"_s);
    tree.AddChild(u"ZU01"_s, u"ZU01 01"_s, u"Bing https://bing.example.com/"_s);
    tree.AddChild(u"ZU01"_s, u"ZU01 02"_s, u"Google https://google.example.com/"_s);
    tree.AddChild(u"ZU02"_s, u"ZU02 02"_s, u"Again https://google.example.com"_s);
    tree.AddChild(u"ZU01"_s, u"ZU01 03"_s, u"Empty"_s);

    // Roots were added Tools first, so Tools comes first in the tree's order although its key is
    // ZU02. That is why Google's address is found as Again in Tools, not as Google in Search. The
    // text Empty holds no address. Neither the http form of an https bookmark nor an empty string
    // finds anything.
    const store::ListedAddresses listed(tree);

    EXPECT_EQ(listed.Find(u"HTTPS://Google.example.com"),
              (store::ListedBookmark{u"Tools"_s, u"Again"_s}));
    EXPECT_EQ(listed.Find(u"https://maps.example.com"),
              (store::ListedBookmark{u"Tools"_s, u"Maps"_s}));
    EXPECT_EQ(listed.Find(u"https://bing.example.com/"),
              (store::ListedBookmark{u"Search"_s, u"Bing"_s}));
    EXPECT_EQ(listed.Find(u"http://bing.example.com/"), std::nullopt);
    EXPECT_EQ(listed.Find(u""), std::nullopt);
}

} // namespace
