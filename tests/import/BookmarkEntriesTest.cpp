#include "import/BookmarkEntries.h"
#include "import/Pick.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Each entry is one line, and the pick gets back the title (without its spaces, as for every
// Favorites entry) and the whole address.
TEST(BookmarkEntries, KeepEachTitleOnOneLineAndEachAddressWhole) {
    const struct {
        QString title;
        QString entry;
        QString pickedName;
    } cases[] = {
        {u"News"_s, u"News   https://a.example/x?y=1"_s, u"News"_s},
        {u"Two\nlines\r\nand CR\rend"_s, u"Two lines and CR end   https://a.example/x?y=1"_s,
         u"TwolinesandCRend"_s},
        {u"Wide   gap\t\tand tabs   "_s, u"Wide gap and tabs   https://a.example/x?y=1"_s,
         u"Widegapandtabs"_s},
        {u"   "_s, u"   https://a.example/x?y=1"_s, u""_s},
        {{}, u"   https://a.example/x?y=1"_s, u""_s},
    };
    for (const auto& [title, entry, pickedName] : cases) {
        const QStringList entries =
            importing::BookmarkEntries({{title, u"https://a.example/x?y=1"_s}});
        ASSERT_EQ(entries, QStringList{entry}) << title.toStdString();
        const importing::Pick pick = importing::PickFromEntry(entries.front(), true);
        EXPECT_EQ(pick.name, pickedName);
        EXPECT_EQ(pick.url, u"https://a.example/x?y=1"_s);
    }
}

} // namespace
