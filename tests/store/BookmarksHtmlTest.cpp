#include "store/BookmarksHtml.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::S;

// The folders as lines that a failure prints readably: a folder's name, then "  title | url"
// for each of its bookmarks.
QStringList Outline(const std::optional<std::vector<store::BookmarkFolder>>& folders) {
    if (!folders)
        return {S("(no bookmarks file)")};
    QStringList lines;
    for (const store::BookmarkFolder& folder : *folders) {
        lines.append(folder.name);
        for (const platform::BrowserBookmark& bookmark : folder.bookmarks)
            lines.append(S("  ") + bookmark.title + S(" | ") + bookmark.url);
    }
    return lines;
}

QStringList Parsed(const char* html) {
    return Outline(store::ParseBookmarksHtml(S(html)));
}

// Written as Firefox writes its export: the menu's bookmarks outside any folder, the toolbar
// and the other bookmarks as folders, dates and icons on every item, a separator, a
// description, entities in titles and URLs.
const char* const FirefoxExport = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<meta http-equiv="Content-Security-Policy"
      content="default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'"></meta>
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>

<DL><p>
    <DT><A HREF="https://www.mozilla.org/en-US/firefox/central/" ADD_DATE="1700000000" LAST_MODIFIED="1700000001" ICON_URI="https://www.mozilla.org/favicon.ico" ICON="data:image/png;base64,iVBORw0KGgo=">Getting Started</A>
    <HR>    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000002">Mozilla Firefox</H3>
    <DL><p>
        <DT><A HREF="https://support.mozilla.org/products/firefox?a=1&amp;b=2" ADD_DATE="1700000000" LAST_MODIFIED="1700000000">Help &amp; Tutorials</A>
        <DD>How to use &lt;Firefox&gt;
        <DT><A HREF="place:sort=8&amp;maxResults=10" ADD_DATE="1700000000">Most Visited</A>
    </DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000003" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks Toolbar</H3>
    <DL><p>
        <DT><A HREF="https://example.org/caf%C3%A9" ADD_DATE="1700000000" LAST_MODIFIED="1700000000" TAGS="food,paris">Caf&#233; &#x2014; &quot;Le Petit&quot;</A>
        <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000000">News</H3>
        <DL><p>
            <DT><A HREF="https://news.example/" ADD_DATE="1700000000">Daily  News</A>
        </DL><p>
    </DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000000" UNFILED_BOOKMARKS_FOLDER="true">Other Bookmarks</H3>
    <DL><p>
    </DL><p>
</DL>
)";

// Written as Chromium writes its export: no comment's dates on the file, every folder nested
// in one list, lower-case <p>, and here a file cut short: its last two </DL> are missing.
const char* const ChromiumExport = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000000" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks bar</H3>
    <DL><p>
        <DT><A HREF="https://www.wikipedia.org/" ADD_DATE="1700000000" ICON="data:image/png;base64,AAAA">Wikipedia</A>
        <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="0">Work</H3>
        <DL><p>
            <DT><A HREF="https://mail.example.com/?q=a&amp;r=&lt;b&gt;" ADD_DATE="1700000000">Mail &#39;inbox&#39;</A>
        </DL><p>
    </DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="0">Other bookmarks</H3>
    <DL><p>
        <DT><A HREF="https://example.com/" ADD_DATE="1700000000">Example</A>
)";

TEST(BookmarksHtml, ReadsFirefoxsExportWithEveryBookmark) {
    EXPECT_EQ(Parsed(FirefoxExport),
              (QStringList{
                  S("Bookmarks"),
                  S("  Getting Started | https://www.mozilla.org/en-US/firefox/central/"),
                  S("Mozilla Firefox"),
                  S("  Help & Tutorials | https://support.mozilla.org/products/firefox?a=1&b=2"),
                  S("  Most Visited | place:sort=8&maxResults=10"),
                  S("Bookmarks Toolbar"),
                  S("  Caf\u00e9 \u2014 \"Le Petit\" | https://example.org/caf%C3%A9"),
                  S("Bookmarks Toolbar/News"),
                  S("  Daily News | https://news.example/"),
                  S("Other Bookmarks"),
              }));
}

TEST(BookmarksHtml, ReadsChromiumsExportAlsoWhenItsEndIsMissing) {
    EXPECT_EQ(Parsed(ChromiumExport), (QStringList{
                                          S("Bookmarks bar"),
                                          S("  Wikipedia | https://www.wikipedia.org/"),
                                          S("Bookmarks bar/Work"),
                                          S("  Mail 'inbox' | https://mail.example.com/?q=a&r=<b>"),
                                          S("Other bookmarks"),
                                          S("  Example | https://example.com/"),
                                      }));
}

TEST(BookmarksHtml, ReadsWhatHandWrittenAndOlderFilesHold) {
    const std::pair<const char*, QStringList> cases[] = {
        // Lower-case tags, single quotes and unquoted values, no <p>, no closing </A>.
        {"<!doctype netscape-bookmark-file-1><title>Mine</title><dl><dt><h3 folded>Tools</h3>"
         "<dl><dt><a href='http://a/?x=\"1\"'>A<dt><a href=http://b/ add_date=1>B</a></dl></dl>",
         {S("Tools"), S("  A | http://a/?x=\"1\""), S("  B | http://b/")}},
        // Bookmarks outside any folder go under the file's title, or its heading without one.
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1><H1>Heading</H1><DL><DT><A HREF=\"http://a/\">A</A>",
         {S("Heading"), S("  A | http://a/")}},
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><A HREF=\"http://a/\">A</A>",
         {S("Bookmarks"), S("  A | http://a/")}},
        // References that are not complete or not known stay as written; a stray "<" is text.
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>a &b; &amp c &#0; &#xZZ; 1 < 2</H3>"
         "<DL><DT><A HREF=\"http://x/?a&b\">&#128512;</A></DL></DL>",
         {S("a &b; &amp c \uFFFD &#xZZ; 1 < 2"), S("  \U0001F600 | http://x/?a&b")}},
        // A reference is decoded once: what it gives is not read as a reference again. A
        // hexadecimal one may be written with a capital X.
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>&amp;lt;&#X26;</H3><DL>"
         "<DT><A HREF=\"http://x/?q=&amp;lt;b&amp;gt;&#X26;c=&amp;#38;\">&amp;amp; &#X41;</A>"
         "</DL></DL>",
         {S("&lt;&"), S("  &amp; A | http://x/?q=&lt;b&gt;&c=&#38;")}},
        // A folder that holds only folders has nothing of its own to give.
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>Outer</H3><DL><DT><H3>Inner</H3><DL>"
         "<DT><A HREF=\"http://i/\">I</A></DL><DT><H3>Empty</H3><DL></DL></DL></DL>",
         {S("Outer/Inner"), S("  I | http://i/"), S("Outer/Empty")}},
        // A folder without its list is an empty folder; a comment hides what it holds.
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>Empty</H3><!-- <DT><A HREF=\"h\">H</A> "
         "--><DT><H3>Full</H3><DL><DT><A>No address</A></DL></DL>",
         {S("Empty"), S("Full"), S("  No address | ")}},
        // A line break in an attribute value stays; the placement decides about it.
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><A HREF=\"http://a/&#10;b\">A</A></DL>",
         {S("Bookmarks"), S("  A | http://a/\nb")}},
        // Not a bookmarks file at all.
        {"<html><body><a href=\"http://a/\">A</a></body></html>", {S("(no bookmarks file)")}},
        {"", {S("(no bookmarks file)")}},
    };
    for (const auto& [html, outline] : cases)
        EXPECT_EQ(Parsed(html), outline) << html;
}

TEST(BookmarksHtml, WritesAFileThatReadsBackWithEveryNameTitleAndUrl) {
    const std::vector<store::BookmarkFolder> folders = {
        {S("Tom&Jerry<\"quoted\">"), {{S("R&D"), S("http://a/?x=1&y=\"2\"")}, {S(""), S("u")}}},
        {S("Empty"), {}},
        {S("\u65e5\u672c/\u00e9t\u00e9"), {{S("\u20ac"), S("http://\u00e9.example/")}}},
    };
    const QByteArray bytes = store::BookmarksHtmlBytes(folders);

    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"));
    EXPECT_TRUE(bytes.contains("<DT><H3>Tom&amp;Jerry&lt;&quot;quoted&quot;&gt;</H3>"));
    EXPECT_EQ(Outline(store::ParseBookmarksHtml(store::BookmarksHtmlText(bytes))),
              Outline(folders));
}

TEST(BookmarksHtml, AFileThatIsNotUtf8IsReadInTheAnsiCodePage) {
    QTemporaryDir folder;
    const QString path = folder.filePath(S("old.htm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>Caf\xe9</H3><DL>"
               "<DT><A HREF=\"http://a/\">\x80</A></DL></DL>");
    file.close();

    EXPECT_EQ(Outline(store::ReadBookmarksHtml(path)),
              (QStringList{S("Caf\u00e9"), S("  \u20ac | http://a/")}));
    EXPECT_EQ(Outline(store::ReadBookmarksHtml(folder.filePath(S("missing.html")))),
              QStringList{S("(no bookmarks file)")});
}

} // namespace
