#include "editing/DroppedLinks.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QMimeData>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using support::S;

QByteArray Utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(DroppedLinks, ReadTheLinkOfEachKindOfDrag) {
    struct Case {
        const char* name;
        std::map<QString, QByteArray> formats;
        std::optional<editing::DroppedLink> link;
    };
    const Case cases[] = {
        {"a browser's link, UTF-16",
         {{S("text/x-moz-url"), Utf16(S("https://a.example/x\nA Title"))}},
         editing::DroppedLink{S("https://a.example/x"), S("A Title")}},
        {"the same in UTF-8",
         {{S("text/x-moz-url"), "https://a.example/x\nA Title"}},
         editing::DroppedLink{S("https://a.example/x"), S("A Title")}},
        {"a URI list with the link's HTML",
         {{S("text/uri-list"), "https://b.example/\r\n"},
          {S("text/html"),
           "<meta charset='utf-8'><a href=\"https://b.example/\">B &amp;\n <b>Co</b></a>"}},
         editing::DroppedLink{S("https://b.example/"), S("B & Co")}},
        {"a URI list after a comment",
         {{S("text/uri-list"), "# from a file manager\r\nfile:///home/me/notes.html\r\n"}},
         editing::DroppedLink{S("file:///home/me/notes.html"), QString()}},
        {"plain text that is one address",
         {{S("text/plain"), "  https://d.example/path \n"}},
         editing::DroppedLink{S("https://d.example/path"), QString()}},
        {"plain text that holds an address", {{S("text/plain"), "see https://d.example/"}}, {}},
        {"plain text", {{S("text/plain"), "groceries"}}, {}},
        {"a drive letter", {{S("text/plain"), "C:\\notes.txt"}}, {}},
        {"a Mozilla URL without an address", {{S("text/x-moz-url"), Utf16(S("\nTitle only"))}}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& tested : cases) {
        QMimeData data;
        for (const auto& [format, bytes] : tested.formats)
            data.setData(format, bytes);

        const std::optional<editing::DroppedLink> link = editing::LinkOf(data);

        ASSERT_EQ(link.has_value(), tested.link.has_value()) << tested.name;
        if (link) {
            EXPECT_EQ(link->url, tested.link->url) << tested.name;
            EXPECT_EQ(link->title, tested.link->title) << tested.name;
        }
    }
}

// A dropped link is named as Add URL names a typed one: without spaces, by its host where the
// drag brings no title.
TEST(DroppedLinks, AreNamedByTheirTitleElseTheirHost) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"https://news.example/today", "Today's News", "Today'sNews"},
        {"https://news.example/today", "", "news.example"},
        {"file:///home/me/notes.html", "", "notes.html"},
    };
    for (const auto& [url, title, name] : cases)
        EXPECT_EQ(editing::NameOfDroppedLink({S(url), S(title)}), S(name)) << url << title;
}

} // namespace
