/*
 * Checks ReadChromiumBookmarks on bookmark JSON held in memory. A whole file yields its url
 * entries root by root, with each folder walked depth first. Input that is not a version 1
 * bookmarks object yields an empty list. Nodes of the wrong shape are skipped one by one, and
 * their neighbours are still read.
 */
#include "browsers/ChromiumBookmarks.h"
#include "support/BrowserBookmarkPrinting.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using browsers::ReadChromiumBookmarks;
using platform::BrowserBookmark;

// A Bookmarks file as the browser writes it, with the fields around the ones that are read.
const QByteArray Bookmarks = R"({
   "checksum": "0123456789abcdef0123456789abcdef",
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13350000000000000", "guid": "00000000-0000-4000-a000-000000000001",
            "id": "5", "name": "First on the bar", "type": "url",
            "url": "https://first.example/"
         }, {
            "children": [ {
               "id": "7", "name": "Inside", "type": "url", "url": "https://inside.example/"
            }, {
               "children": [ {
                  "id": "9", "name": "Deep   down\nhere", "type": "url",
                  "url": "https://deep.example/?q=a%20b"
               } ],
               "id": "8", "name": "Deeper", "type": "folder"
            }, {
               "id": "10", "name": "After the deeper folder", "type": "url",
               "url": "https://after.example/"
            } ],
            "id": "6", "name": "A folder", "type": "folder"
         }, {
            "id": "11", "name": "Last on the bar", "type": "url", "url": "https://last.example/"
         }, {
            "id": "12", "name": "No address", "type": "url", "url": ""
         }, {
            "id": "13", "name": "Something newer", "type": "separator"
         } ],
         "id": "1", "name": "Bookmarks bar", "type": "folder"
      },
      "other": {
         "children": [ {
            "id": "14", "name": "Other one", "type": "url", "url": "http://other.example/"
         } ],
         "id": "2", "name": "Other bookmarks", "type": "folder"
      },
      "synced": {
         "children": [ {
            "id": "15", "name": "", "type": "url", "url": "https://phone.example/"
         } ],
         "id": "3", "name": "Mobile bookmarks", "type": "folder"
      }
   },
   "version": 1
})";

// The expected list leaves out the folders themselves, the url entry with an empty address and the
// separator. Names keep their runs of spaces and their newline, and addresses keep their percent
// escapes, so nothing is trimmed or decoded; the synced root's entry keeps its empty name.
TEST(ChromiumBookmarks, ListsTheRootsInOrderAndEachFolderDepthFirstInItsOrder) {
    const std::vector<BrowserBookmark> expected = {
        {u"First on the bar"_s, u"https://first.example/"_s},
        {u"Inside"_s, u"https://inside.example/"_s},
        {u"Deep   down\nhere"_s, u"https://deep.example/?q=a%20b"_s},
        {u"After the deeper folder"_s, u"https://after.example/"_s},
        {u"Last on the bar"_s, u"https://last.example/"_s},
        {u"Other one"_s, u"http://other.example/"_s},
        {u""_s, u"https://phone.example/"_s},
    };
    EXPECT_EQ(ReadChromiumBookmarks(Bookmarks), expected);
}

// Each case must give an empty list rather than a partial one; the cut case stops mid-object, so
// even the entries before the cut are not listed.
TEST(ChromiumBookmarks, ListNothingOfAFileThatIsNotABookmarksFileOfAKnownVersion) {
    // Both variants are the full fixture with only the version key changed, so an empty result for
    // them comes from the version check alone.
    QByteArray newer = Bookmarks;
    newer.replace("\"version\": 1", "\"version\": 2");
    QByteArray unversioned = Bookmarks;
    unversioned.replace("\"version\": 1", "\"versions\": 1");
    const struct {
        const char* name;
        QByteArray json;
    } cases[] = {
        {"empty", ""},
        {"cut", Bookmarks.first(Bookmarks.size() / 2)},
        {"not JSON", "\x89PNG\r\n\x1a\n"},
        {"an array", "[1, 2, 3]"},
        {"a newer version", newer},
        {"no version", unversioned},
    };
    for (const auto& test : cases)
        EXPECT_TRUE(ReadChromiumBookmarks(test.json).empty()) << test.name;
}

// Mixes bad nodes with one good one. A children value that is an object, children that are not
// objects, a url entry without address, a folder without children, a root that is a string and an
// address that is an array are all passed over, while a number in place of the name only empties
// the name.
TEST(ChromiumBookmarks, SkipWhatHasAnotherShapeAndReadTheRest) {
    const QByteArray json = R"({"version": 1, "roots": {
        "bookmark_bar": {"children": {"not": "a list"}},
        "other": {"children": [7, "text", null, {"type": "url"}, {"type": "folder"},
                               {"type": "url", "name": 5, "url": "https://kept.example/"},
                               {"type": "url", "url": ["https://not-a-string.example/"]}]},
        "synced": "not a folder"}})";
    EXPECT_EQ(ReadChromiumBookmarks(json),
              std::vector<BrowserBookmark>({{u""_s, u"https://kept.example/"_s}}));
}

} // namespace
