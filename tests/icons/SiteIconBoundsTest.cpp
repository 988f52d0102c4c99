// The site icons stay small whatever the browsers keep: an image bigger than any icon is neither
// decoded, shown nor cached, an icon bigger than the views draw is cached scaled down, and a
// cache file that can't be written is said on standard error.

#include "icons/SiteIconEngine.h"
#include "icons/SiteIcons.h"
#include "support/FileRights.h"
#include "support/FileSizeLimit.h"
#include "support/FirefoxProfile.h"
#include "support/IconDatabases.h"
#include "support/ListFiles.h"
#include "support/Pixels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;
using browsers::SiteIconsFound;
using icons::IconBitmaps;
using icons::SiteIconCache;
using icons::SiteIcons;

constexpr QRgb Blue = 0xff2080f0;

QByteArray Png(int size) {
    return support::PngOf(support::TestIcon(size, Blue));
}

QByteArray PlainPng(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Blue);
    return support::PngOf(image);
}

// An icon of 16 pixels whose PNG carries hundreds of kilobytes of text beside them.
QByteArray PaddedPng() {
    QImage image = support::TestIcon(16, Blue);
    QString text(1'000'000, u' ');
    QRandomGenerator random(16);
    for (QChar& letter : text)
        letter = QChar(u'a' + random.bounded(26));
    image.setText(u"Comment"_s, text);
    return support::PngOf(image);
}

std::vector<int> WidthsOf(const std::shared_ptr<const IconBitmaps>& bitmaps) {
    std::vector<int> widths;
    if (bitmaps != nullptr) {
        for (const browsers::IconBitmap& bitmap : *bitmaps)
            widths.push_back(bitmap.width);
    }
    return widths;
}

bool Settles(const SiteIcons& icons) {
    return QTest::qWaitFor([&] { return !icons.Busy(); }, 10000);
}

// What the program writes on standard error from its start to Taken(): a pipe takes it, which
// no limit of a file's size cuts short.
class StandardError {
public:
    StandardError() {
        std::fflush(stderr);
        EXPECT_EQ(pipe(ends_), 0);
        saved_ = dup(STDERR_FILENO);
        dup2(ends_[1], STDERR_FILENO);
        close(ends_[1]);
    }
    ~StandardError() {
        if (saved_ >= 0)
            Taken();
    }
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    QString Taken() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        QByteArray said;
        char buffer[4096];
        for (ssize_t read = 0; (read = ::read(ends_[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, read);
        close(ends_[0]);
        return QString::fromLocal8Bit(said);
    }

private:
    int ends_[2] = {-1, -1};
    int saved_ = -1;
};

// A bitmap that says it is bigger than any icon is not decoded, be it in a cache file that was
// damaged or written by another program.
TEST(SiteIconEngine, DecodesNoBitmapBeyondAnIconsSides) {
    struct Case {
        int width;
        int height;
        bool drawn;
    };
    const Case cases[] = {{1024, 1024, true}, {2000, 2000, false}, {16, 1025, false}};
    for (const Case& test : cases) {
        const QIcon icon(new icons::SiteIconEngine(std::make_shared<IconBitmaps>(
            IconBitmaps{{test.width, test.height, PlainPng(test.width, test.height)}})));
        EXPECT_EQ(icon.pixmap(QSize(16, 16)).isNull(), !test.drawn)
            << test.width << "x" << test.height;
    }
}

TEST(SiteIconsOfTheBrowsers, BeyondAnyIconAreNeitherShownNorCachedAndBigOnesAreCachedSmall) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    support::FirefoxRoot root(home.filePath(u".mozilla/firefox"_s));
    support::FirefoxFavicons favicons(root.AddProfile(u"x.default"_s));
    const QByteArray huge = support::PngOf(support::NoiseImage(600));
    ASSERT_GT(huge.size(), browsers::MostIconBytes);
    const QByteArray wide = PlainPng(2000, 2000);
    ASSERT_LE(wide.size(), browsers::MostIconBytes);
    const QByteArray padded = PaddedPng();
    ASSERT_GT(padded.size(), 100'000);
    ASSERT_LE(padded.size(), browsers::MostIconBytes);
    struct Case {
        QString page;
        QList<std::pair<int, QByteArray>> images;
        std::vector<int> cachedWidths;
    };
    const Case cases[] = {
        {u"https://huge.example/"_s, {{600, huge}}, {}},
        {u"https://wide.example/"_s, {{2000, wide}}, {}},
        {u"https://beside.example/"_s, {{16, Png(16)}, {600, huge}, {2000, wide}}, {16}},
        {u"https://big.example/"_s, {{256, Png(256)}}, {16, 32}},
        {u"https://padded.example/"_s, {{16, padded}}, {16}},
    };
    QStringList pages;
    for (const Case& test : cases) {
        QList<qint64> icons;
        for (const auto& [width, image] : test.images)
            icons.append(favicons.AddIcon(test.page + u"icon.png"_s, width, image));
        favicons.AddPage(test.page, icons);
        pages.append(test.page);
    }
    const QString cacheFile = home.filePath(u".cache/tarnwick/site-icons"_s);

    SiteIcons icons(cacheFile, icons::BrowsersLookup(home.path()));
    icons.LookUp(pages);
    ASSERT_TRUE(Settles(icons));
    const SiteIconCache cache = SiteIconCache::Read(cacheFile);
    for (const Case& test : cases) {
        EXPECT_EQ(icons.IconOf(test.page).isNull(), test.cachedWidths.empty())
            << qPrintable(test.page);
        EXPECT_EQ(WidthsOf(cache.Find(test.page)), test.cachedWidths) << qPrintable(test.page);
    }
    // The big icon looks as it did when it was scaled where it was drawn.
    EXPECT_EQ(support::PaintedIcon(icons.IconOf(u"https://big.example/"_s), 16, 2),
              support::Scaled(support::TestIcon(256, Blue), 32));
    EXPECT_LT(QFileInfo(cacheFile).size(), 16 * 1024);
}

// The cache file, written after each look-up that found icons, where it can't be.
TEST(SiteIconCacheFile, ThatCantBeWrittenIsSaidOnce) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> prepare;
        rlim_t mostFileSize;
        QString reason;
    };
    const Case cases[] = {
        {"a file in its folder's place",
         [](const QString& folder) { support::WriteBytes(folder, "not a folder"_ba); },
         RLIM_INFINITY, u"its folder can't be made"_s},
        {"its folder read-only",
         [](const QString& folder) {
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
         },
         RLIM_INFINITY, u"Permission denied"_s},
        {"the disk full", [](const QString&) {}, 100, u"the disk is full"_s},
    };
    const SiteIcons::Lookup lookup = [](const QStringList& addresses, const QList<int>&,
                                        std::stop_token) {
        SiteIconsFound found;
        for (const QString& address : addresses)
            found.icons.insert(address, IconBitmaps{{16, 16, Png(16)}});
        return found;
    };
    for (const Case& test : cases) {
        QTemporaryDir home;
        const QString folder = home.filePath(u"cache"_s);
        test.prepare(folder);
        const QString cacheFile = folder + u"/site-icons"_s;
        StandardError standardError;
        {
            const support::FileSizeLimit limit(test.mostFileSize);
            // The look-ups' thread, which writes the file, begins without the rights of root.
            const WithoutFileModeOverride withoutOverride;
            SiteIcons icons(cacheFile, lookup);
            icons.LookUp({u"https://a.example/"_s});
            ASSERT_TRUE(Settles(icons)) << test.what;
            icons.LookUp({u"https://b.example/"_s});
            ASSERT_TRUE(Settles(icons)) << test.what;
            EXPECT_FALSE(icons.IconOf(u"https://b.example/"_s).isNull()) << test.what;
        }
        EXPECT_EQ(standardError.Taken(),
                  u"tarnwick: the site icons can't be kept in %1: %2. They are looked up in the "
                  u"browsers again at the next start.\n"_s.arg(cacheFile, test.reason))
            << test.what;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

} // namespace
