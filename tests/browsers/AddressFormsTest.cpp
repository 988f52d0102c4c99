#include "browsers/AddressForms.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(AddressForms, AreTheAddressAndItsSpellingByTheBrowser) {
    struct Case {
        QString address;
        QStringList forms;
    };
    const Case cases[] = {
        {u"https://example.org/page?q=1"_s, {u"https://example.org/page?q=1"_s}},
        {u"https://example.org"_s, {u"https://example.org"_s, u"https://example.org/"_s}},
        {u"https://example.org/a b"_s,
         {u"https://example.org/a b"_s, u"https://example.org/a%20b"_s}},
        {u"example.org"_s, {u"example.org"_s, u"https://example.org/"_s, u"http://example.org/"_s}},
        {u"ftp://files.example.org/x"_s, {u"ftp://files.example.org/x"_s}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(browsers::PageAddressForms(test.address), test.forms)
            << test.address.toStdString();
}

TEST(AddressForms, SiteIsTheHostWithoutWww) {
    struct Case {
        QString address;
        QString site;
    };
    const Case cases[] = {
        {u"https://www.Example.org/page"_s, u"example.org"_s},
        {u"http://news.example.org:8080/"_s, u"news.example.org"_s},
        {u"example.org/page"_s, u"example.org"_s},
        {u"https://example.org/favicon.ico"_s, u"example.org"_s},
        {u"mailto:someone@example.org"_s, QString()},
        {QString(), QString()},
    };
    for (const Case& test : cases)
        EXPECT_EQ(browsers::SiteOf(test.address), test.site) << test.address.toStdString();
}

TEST(AddressForms, SiteHomeKeepsTheHostAndPort) {
    EXPECT_EQ(browsers::SiteHomeForms(u"https://www.example.org:8443/deep/page"_s),
              (QStringList{u"https://www.example.org:8443/"_s, u"http://www.example.org:8443/"_s}));
    EXPECT_EQ(browsers::SiteHomeForms(u"mailto:someone@example.org"_s), QStringList());
}

} // namespace
