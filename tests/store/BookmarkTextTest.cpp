/*
 * Checks the helpers that split a URL node's text at its spaces and the ones that strip spaces.
 * Each FieldsCase pairs a text with the website name, address and rest-after-name it should give,
 * and the parameterized test compares all three.
 */
#include "store/BookmarkText.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A URL node's text and the fields that the rules give: what a rename keeps, what a click opens,
// what an export writes.
struct FieldsCase {
    const char* name;
    QString text;
    QString websiteName;
    QString address;
    QString afterName;

    friend void PrintTo(const FieldsCase& c, std::ostream* out) { *out << c.name; }
};

class BookmarkTextFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(BookmarkTextFields, SplitAtTheSpaces) {
    const FieldsCase& c = GetParam();
    EXPECT_EQ(store::WebsiteNameOf(c.text).toString(), c.websiteName);
    EXPECT_EQ(store::AddressOf(c.text).toString(), c.address);
    EXPECT_EQ(store::AfterWebsiteName(c.text).toString(), c.afterName);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BookmarkTextFields,
    testing::Values(
        FieldsCase{"name and address", u"News http://news/"_s, u"News"_s, u"http://news/"_s,
                   u"http://news/"_s},
        FieldsCase{"no space", u"News"_s, u"News"_s, {}, {}},
        FieldsCase{
            "empty website name", u" http://news/"_s, {}, u"http://news/"_s, u"http://news/"_s},
        FieldsCase{"two spaces after the name",
                   u"News  http://news/"_s,
                   u"News"_s,
                   {},
                   u" http://news/"_s},
        FieldsCase{"a third field", u"News http://news/ more"_s, u"News"_s, u"http://news/"_s,
                   u"http://news/ more"_s},
        FieldsCase{"ends in a space", u"News "_s, u"News"_s, {}, {}}));

TEST(BookmarkText, OnlyTheSpacesAtTheEndGo) {
    EXPECT_EQ(store::WithoutTrailingSpaces(u"  a b  "_s), u"  a b"_s);
    EXPECT_EQ(store::WithoutTrailingSpaces(u"   "_s), QString());
    EXPECT_EQ(store::WithoutSpaces(u" a b "_s), u"ab"_s);
}

TEST(BookmarkText, TrimmingRemovesSpacesOnlyAtBothEnds) {
    EXPECT_EQ(store::TrimSpaces(u"  a b  "), QStringLiteral("a b"));
    EXPECT_EQ(store::TrimSpaces(u"   "), QString());
    // Only the space character counts, so tabs at the ends stay.
    EXPECT_EQ(store::TrimSpaces(u"\ta\t"), QStringLiteral("\ta\t"));
}

} // namespace
