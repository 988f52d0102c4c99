/*
 * Tests the site icon readers for Firefox's favicons database and Chromium's Favicons file, and
 * AllSiteIcons, which searches a whole home. Support builders fill real databases with PNG test
 * icons. Each test asks for some page addresses and wanted widths, then compares the returned
 * IconBitmap lists. The tests cover choosing the best-fitting width, falling back to a site's root
 * or home page icon, and passing over damaged, SVG or oversized images. They also cover reading
 * while another connection writes, leaving every file unchanged, and stopping early on a stop
 * token.
 */
#include "browsers/AllSiteIcons.h"
#include "browsers/ChromiumIcons.h"
#include "browsers/FirefoxIcons.h"
#include "support/FirefoxProfile.h"
#include "support/FolderState.h"
#include "support/IconDatabases.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using browsers::IconBitmap;
using browsers::SiteIconsFound;
using support::ChromiumFavicons;
using support::FirefoxFavicons;
using support::Journal;

// PNG bytes of a square test icon of the given size and colour.
QByteArray Png(int size, QRgb color = 0xff3070c0) {
    return support::PngOf(support::TestIcon(size, color));
}

// The expected bitmap has width and height equal to size, and the same PNG bytes Png gives.
// Equality therefore shows that the reader returns the stored bytes unchanged.
IconBitmap Bitmap(int size, QRgb color = 0xff3070c0) {
    return {size, size, Png(size, color)};
}

using Bitmaps = std::vector<IconBitmap>;

// Flips bits in the middle byte only, so the length and PNG signature stay as they were while the
// image data is corrupt.
QByteArray Damaged(QByteArray png) {
    png[png.size() / 2] = char(png[png.size() / 2] ^ 0x5a);
    return png;
}

const QByteArray Svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'/>";

class FirefoxIconsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(profile.isValid()); }

    // Widths 16 and 32 are asked for unless a test gives others.
    SiteIconsFound Read(const QStringList& addresses, const QList<int>& wanted = {16, 32}) const {
        return browsers::FaviconsDatabaseIcons(favicons.Path(), addresses, wanted);
    }
    // The icon in several widths, each a row of its own as Firefox keeps them.
    QList<qint64> AddIcon(const QString& url, const QList<int>& widths, QRgb color,
                          bool root = false) {
        QList<qint64> ids;
        for (const int width : widths)
            ids.append(favicons.AddIcon(url, width, Png(width, color), root));
        return ids;
    }

    QTemporaryDir profile;
    // Declared after profile, so it is built inside the folder that already exists.
    FirefoxFavicons favicons{profile.path()};
};

TEST_F(FirefoxIconsTest, GivesThePagesIconInTheWidthsThatSuitBest) {
    const QList<qint64> icon = AddIcon(u"https://example.org/icon.png"_s, {16, 32, 64}, 0xff0000ff);
    favicons.AddPage(u"https://example.org/page"_s, icon);
    favicons.AddPage(u"https://example.org/"_s, icon);

    const SiteIconsFound found = Read(
        {u"https://example.org/page"_s, u"https://example.org"_s, u"https://other.example/"_s});
    EXPECT_TRUE(found.allRead);
    EXPECT_EQ(found.icons.size(), 2);
    EXPECT_EQ(found.icons.value(u"https://example.org/page"_s),
              (Bitmaps{Bitmap(16, 0xff0000ff), Bitmap(32, 0xff0000ff)}));
    // Spelled by the browser with the path's "/".
    EXPECT_EQ(found.icons.value(u"https://example.org"_s).size(), 2u);
    // No width of 48 is stored, so it is served by 64, the larger neighbour, not by 32.
    EXPECT_EQ(
        Read({u"https://example.org/page"_s}, {48}).icons.value(u"https://example.org/page"_s),
        (Bitmaps{Bitmap(64, 0xff0000ff)}));
}

TEST_F(FirefoxIconsTest, GivesTheSitesRootIconToAPageWithoutOne) {
    AddIcon(u"https://www.example.org/favicon.ico"_s, {16, 32}, 0xff00ff00, true);
    const QList<qint64> own = AddIcon(u"https://example.org/own.png"_s, {16}, 0xffff0000);
    favicons.AddPage(u"https://example.org/own"_s, own);
    // Not a root icon, though at the site's root: the page that it was found for keeps it.
    AddIcon(u"https://another.example/favicon.ico"_s, {16}, 0xff000000);

    const SiteIconsFound found =
        Read({u"https://example.org/deep/page"_s, u"http://www.example.org/"_s,
              u"https://example.org/own"_s, u"https://another.example/"_s});
    const Bitmaps root{Bitmap(16, 0xff00ff00), Bitmap(32, 0xff00ff00)};
    EXPECT_EQ(found.icons.value(u"https://example.org/deep/page"_s), root);
    EXPECT_EQ(found.icons.value(u"http://www.example.org/"_s), root);
    EXPECT_EQ(found.icons.value(u"https://example.org/own"_s), (Bitmaps{Bitmap(16, 0xffff0000)}));
    // The another.example icon is neither flagged root nor mapped to a page, so no address
    // receives it.
    EXPECT_FALSE(found.icons.contains(u"https://another.example/"_s));
}

TEST_F(FirefoxIconsTest, PassesOverDamagedAndUnknownImages) {
    const qint64 small = favicons.AddIcon(u"https://a.example/i"_s, 16, Png(16));
    const qint64 damaged = favicons.AddIcon(u"https://a.example/i"_s, 32, Damaged(Png(32)));
    const qint64 big = favicons.AddIcon(u"https://a.example/i"_s, 64, Png(64));
    favicons.AddPage(u"https://a.example/"_s, {small, damaged, big});
    // Firefox keeps an SVG icon as it came, with a width of 65535.
    favicons.AddPage(u"https://b.example/"_s,
                     {favicons.AddIcon(u"https://b.example/i.svg"_s, 65535, Svg)});
    favicons.AddPage(u"https://c.example/"_s,
                     {favicons.AddIcon(u"https://c.example/i"_s, 32, Damaged(Png(32)))});
    AddIcon(u"https://c.example/favicon.ico"_s, {16}, 0xff00ff00, true);

    const SiteIconsFound found =
        Read({u"https://a.example/"_s, u"https://b.example/"_s, u"https://c.example/"_s}, {32});
    // The damaged 32 is skipped, and 64 is chosen over 16 for the wanted 32.
    EXPECT_EQ(found.icons.value(u"https://a.example/"_s), (Bitmaps{Bitmap(64)}));
    // An SVG stored with the 65535 width gives no bitmap at all.
    EXPECT_FALSE(found.icons.contains(u"https://b.example/"_s));
    // When a page's only icon is damaged, the site's root icon is used instead.
    EXPECT_EQ(found.icons.value(u"https://c.example/"_s), (Bitmaps{Bitmap(16, 0xff00ff00)}));
}

// Without the moz_pages_w_icons table nothing is read, and allRead reports the failure.
TEST_F(FirefoxIconsTest, ReadsNothingOfADatabaseOfAnotherSchema) {
    favicons.Execute(u"DROP TABLE moz_pages_w_icons"_s);
    const SiteIconsFound found = Read({u"https://example.org/"_s});
    EXPECT_FALSE(found.allRead);
    EXPECT_TRUE(found.icons.isEmpty());
}

class ChromiumIconsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(profile.isValid()); }

    SiteIconsFound Read(const QStringList& addresses, const QList<int>& wanted = {16, 32}) const {
        return browsers::FaviconsFileIcons(favicons.Path(), addresses, wanted);
    }

    QTemporaryDir profile;
    ChromiumFavicons favicons{profile.path()};
};

// Two icons are mapped to one page. For 16 and 32 the favicon's images match exactly. For 64 the
// 180 touch image is chosen over 32.
TEST_F(ChromiumIconsTest, GivesThePagesIconInTheWidthsThatSuitBest) {
    const qint64 favicon =
        favicons.AddIcon(u"https://example.org/favicon.ico"_s, {{16, Png(16)}, {32, Png(32)}});
    const qint64 touch =
        favicons.AddIcon(u"https://example.org/apple-touch-icon.png"_s, {{180, Png(180)}});
    favicons.MapPage(u"https://example.org/page"_s, favicon);
    favicons.MapPage(u"https://example.org/page"_s, touch);

    EXPECT_EQ(Read({u"https://example.org/page"_s}).icons.value(u"https://example.org/page"_s),
              (Bitmaps{Bitmap(16), Bitmap(32)}));
    EXPECT_EQ(
        Read({u"https://example.org/page"_s}, {64}).icons.value(u"https://example.org/page"_s),
        (Bitmaps{Bitmap(180)}));
}

// A page that was not visited, or one whose own icon is damaged, gets the icon of its site's home
// page. A site without a home page icon gets nothing.
TEST_F(ChromiumIconsTest, GivesTheHomePagesIconToAPageWithoutOne) {
    favicons.MapPage(u"https://example.org/"_s,
                     favicons.AddIcon(u"https://example.org/favicon.ico"_s, {{16, Png(16)}}));
    favicons.MapPage(u"https://example.org/broken"_s,
                     favicons.AddIcon(u"https://example.org/b.ico"_s, {{16, Damaged(Png(16))}}));

    const SiteIconsFound found =
        Read({u"https://example.org/unvisited"_s, u"https://example.org/broken"_s,
              u"https://elsewhere.example/"_s});
    EXPECT_EQ(found.icons.value(u"https://example.org/unvisited"_s), (Bitmaps{Bitmap(16)}));
    EXPECT_EQ(found.icons.value(u"https://example.org/broken"_s), (Bitmaps{Bitmap(16)}));
    EXPECT_FALSE(found.icons.contains(u"https://elsewhere.example/"_s));
}

// Pages, each with its icon in these widths' images.
using PageImages = QList<std::pair<QString, QList<std::pair<int, QByteArray>>>>;

// One page at the site root with a single 16-pixel image.
PageImages OnePage() {
    return {{u"https://example.org/"_s, {{16, Png(16)}}}};
}

// Each browser family's database with these pages' icons, as a test makes it.
struct Family {
    // Used in failure messages to tell which family failed.
    const char* name;
    // Builds the family's database in the profile with the given journal mode and these pages'
    // icons, and returns it owned by the caller.
    std::function<std::unique_ptr<support::IconDatabase>(const QString& profile, Journal,
                                                         const PageImages& pages)>
        make;
    // The family's reader, called with the database path, the addresses and the wanted widths.
    SiteIconsFound (*read)(const QString&, const QStringList&, const QList<int>&);
};

// Firefox gets one icon row per width, while Chromium gets one icon holding all of its images.
// Both name the icon as page plus favicon.ico, so each page must end in a slash.
const Family Families[] = {
    {"Firefox",
     [](const QString& profile, Journal journal,
        const PageImages& pages) -> std::unique_ptr<support::IconDatabase> {
         auto favicons = std::make_unique<FirefoxFavicons>(profile, journal);
         for (const auto& [page, images] : pages) {
             QList<qint64> icons;
             for (const auto& [width, image] : images)
                 icons.append(favicons->AddIcon(page + u"favicon.ico"_s, width, image));
             favicons->AddPage(page, icons);
         }
         return favicons;
     },
     browsers::FaviconsDatabaseIcons},
    {"Chromium",
     [](const QString& profile, Journal journal,
        const PageImages& pages) -> std::unique_ptr<support::IconDatabase> {
         auto favicons = std::make_unique<ChromiumFavicons>(profile, journal);
         for (const auto& [page, images] : pages)
             favicons->MapPage(page, favicons->AddIcon(page + u"favicon.ico"_s, images));
         return favicons;
     },
     browsers::FaviconsFileIcons},
};

// An image of more bytes than any icon's is passed over by its length, never read into memory,
// and one of more pixels than any icon's is passed over too; an icon beside them is still given.
TEST(IconsOfEachBrowser, PassOverImagesBeyondAnyIcon) {
    const QByteArray huge = support::PngOf(support::NoiseImage(600));
    // The noise image is larger in bytes than any icon may be. The 2000-pixel image stays under
    // the byte limit and is too large only in pixels.
    ASSERT_GT(huge.size(), browsers::MostIconBytes);
    const QByteArray wide = Png(2000);
    ASSERT_LE(wide.size(), browsers::MostIconBytes);
    const QString beside = u"https://beside.example/"_s;
    const PageImages pages{
        {beside, {{16, Png(16)}, {600, huge}, {2000, wide}}},
        {u"https://huge.example/"_s, {{600, huge}}},
        {u"https://wide.example/"_s, {{2000, wide}}},
    };
    QStringList addresses;
    for (const auto& page : pages)
        addresses.append(page.first);
    for (const Family& family : Families) {
        QTemporaryDir profile;
        // Kept in the database file, not in a log that is read whole.
        const auto database = family.make(profile.path(), Journal::Truncate, pages);
        // Resetting the high-water mark to current use means the peak measured after the read,
        // minus the use before it, bounds SQLite's memory during the read. Staying under
        // MostIconBytes shows the huge blob was never loaded.
        sqlite3_memory_highwater(1);
        const sqlite3_int64 before = sqlite3_memory_used();

        const SiteIconsFound found = family.read(database->Path(), addresses, {16, 32});
        EXPECT_LT(sqlite3_memory_highwater(0) - before, browsers::MostIconBytes) << family.name;
        EXPECT_TRUE(found.allRead) << family.name;
        EXPECT_EQ(found.icons.size(), 1) << family.name;
        // Only the page beside the oversized images has an icon; the huge and wide pages get none.
        EXPECT_EQ(found.icons.value(beside), Bitmaps{Bitmap(16)}) << family.name;
    }
}

// A writer in the middle of a transaction: what it has not committed is never read, and a
// database whose file it is writing its transaction into is skipped, not read half changed.
TEST(IconsWhileWritten, GiveTheLastCommitOrSkipTheDatabase) {
    struct Case {
        Journal journal;
        bool spill;
        bool skipped;
    };
    // A reader of a write-ahead log database is never skipped. With a rollback journal, only a
    // writer that has spilled its changes into the database file causes a skip.
    const Case cases[] = {
        {Journal::WriteAheadLog, false, false},
        {Journal::WriteAheadLog, true, false},
        {Journal::Truncate, false, false},
        {Journal::Truncate, true, true},
    };
    const QByteArray changed = Png(16, 0xffff00ff);
    for (const Family& family : Families) {
        for (const Case& test : cases) {
            const std::string what = std::string(family.name) +
                                     (test.journal == Journal::Truncate ? ", journal" : ", log") +
                                     (test.spill ? ", spilled" : "");
            QTemporaryDir profile;
            const auto database = family.make(profile.path(), test.journal, OnePage());
            database->BeginChangingImages(changed, test.spill);
            // Taken once the writer has begun, so the check below covers only what the reader
            // does.
            const auto before = support::FolderState(profile.path());

            const SiteIconsFound found =
                family.read(database->Path(), {u"https://example.org/"_s}, {16});
            EXPECT_EQ(found.allRead, !test.skipped) << what;
            EXPECT_EQ(found.icons.value(u"https://example.org/"_s),
                      test.skipped ? Bitmaps{} : Bitmaps{Bitmap(16)})
                << what;
            // The reader must leave the writer's files as they were.
            EXPECT_EQ(support::FolderState(profile.path()), before) << what;
            // The writer goes on, and its commit is read.
            database->Commit();
            // The committed, changed image is read from the same path.
            EXPECT_EQ(family.read(database->Path(), {u"https://example.org/"_s}, {16})
                          .icons.value(u"https://example.org/"_s),
                      (Bitmaps{{16, 16, changed}}))
                << what;
        }
    }
}

TEST(IconsOfAllBrowsers, ComeFromTheFirstProfileThatHasThemAndChangeNothing) {
    QTemporaryDir home;
    // Unset, so the config root is taken from the home, where the Chromium profile below is made.
    qunsetenv("XDG_CONFIG_HOME");
    support::FirefoxRoot root(home.filePath(u".mozilla/firefox"_s));
    // The Firefox profile has no lock, yet its icons are still read.
    FirefoxFavicons firefox(root.AddProfile(u"x.default"_s));
    firefox.AddPage(u"https://both.example/"_s,
                    {firefox.AddIcon(u"https://both.example/i"_s, 16, Png(16, 0xffff0000))});
    const QString chromiumProfile = home.filePath(u".config/chromium/Default"_s);
    ASSERT_TRUE(QDir().mkpath(chromiumProfile));
    ChromiumFavicons chromium(chromiumProfile);
    chromium.MapPage(u"https://both.example/"_s,
                     chromium.AddIcon(u"https://both.example/i"_s, {{16, Png(16, 0xff00ff00)}}));
    chromium.MapPage(u"https://chromium.example/"_s,
                     chromium.AddIcon(u"https://chromium.example/i"_s, {{16, Png(16)}}));
    const auto before = support::FolderState(home.path());

    const QStringList addresses{u"https://both.example/"_s, u"https://chromium.example/"_s,
                                u"https://none.example/"_s};
    const SiteIconsFound found = browsers::AllSiteIcons(home.path(), addresses, {16});
    EXPECT_TRUE(found.allRead);
    // Both profiles have an icon for both.example; the Firefox one, red, is returned.
    EXPECT_EQ(found.icons.value(u"https://both.example/"_s), (Bitmaps{Bitmap(16, 0xffff0000)}));
    EXPECT_EQ(found.icons.value(u"https://chromium.example/"_s), (Bitmaps{Bitmap(16)}));
    EXPECT_FALSE(found.icons.contains(u"https://none.example/"_s));
    EXPECT_EQ(support::FolderState(home.path()), before);

    std::stop_source stop;
    // With a stop already requested, the call reads nothing and reports that not everything was
    // read.
    stop.request_stop();
    const SiteIconsFound stopped =
        browsers::AllSiteIcons(home.path(), addresses, {16}, stop.get_token());
    EXPECT_FALSE(stopped.allRead);
    EXPECT_TRUE(stopped.icons.isEmpty());
}

} // namespace
