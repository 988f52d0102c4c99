/*
 * Tests SiteIcons and SiteIconEngine. The engine draws the bitmap that suits a screen's device
 * pixel ratio. SiteIcons takes a cache file and a lookup function. LookUp, and IconOf calls made
 * after the first LookUp, queue addresses; the lookup then runs off the window's thread, and
 * IconsChanged is emitted when its results arrive. IconOf returns a cached icon at once, or a null
 * icon while the address is unknown. FakeBrowsers stands in for the lookup and records each call.
 * Other tests cover cache refresh, row sizing versus drawing, and stopping a slow lookup when
 * SiteIcons is destroyed.
 */
#include "icons/SiteIcons.h"
#include "icons/BookmarkRows.h"
#include "icons/SiteIconDelegate.h"
#include "icons/SiteIconEngine.h"
#include "support/IconDatabases.h"
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

using namespace Qt::StringLiterals;
using browsers::SiteIconsFound;
using icons::IconBitmaps;
using icons::SiteIconCache;
using icons::SiteIcons;

IconBitmaps Icon(QList<int> sizes, QRgb color = 0xff2080f0) {
    IconBitmaps bitmaps;
    for (const int size : sizes)
        bitmaps.push_back({size, size, support::PngOf(support::TestIcon(size, color))});
    return bitmaps;
}

// A view draws its rows' icons at 16 logical pixels, in the device pixels of its screen.
TEST(SiteIconEngine, DrawsTheBitmapThatSuitsTheDevicePixels) {
    struct Case {
        qreal ratio;
        int bitmap;
    };
    // From 16, 32 and 64: ratio 1 uses 16, ratios 1.25 to 2 use 32, and ratios 3 and 5 use 64. For
    // example, at 1.25 the 32 bitmap is scaled down to 20 pixels, and at 5 the 64 bitmap is scaled
    // up to 80.
    const Case cases[] = {{1, 16}, {1.25, 32}, {1.5, 32}, {2, 32}, {3, 64}, {5, 64}};
    const QIcon icon(new icons::SiteIconEngine(std::make_shared<IconBitmaps>(Icon({16, 32, 64}))));
    for (const Case& test : cases) {
        // For example, qRound(16 * 1.5) gives 24 device pixels.
        const int pixels = qRound(16 * test.ratio);
        const QImage expected = support::Scaled(support::TestIcon(test.bitmap, 0xff2080f0), pixels);
        EXPECT_EQ(support::PaintedIcon(icon, 16, test.ratio), expected) << test.ratio;
        const QPixmap pixmap = icon.pixmap(QSize(16, 16), test.ratio);
        EXPECT_EQ(pixmap.devicePixelRatio(), test.ratio);
        // The pixmap is converted to the premultiplied format used by the expected image, so that
        // the pixels compare equal.
        EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected)
            << test.ratio;
    }
}

// A look-up in place of the browsers': it notes what it was asked and on which thread, and
// gives the icons that the test set.
class FakeBrowsers {
public:
    // The lambda captures this, so the FakeBrowsers object must outlive any SiteIcons that uses
    // it; it runs on the lookup thread, which is why each member is read and written under mutex_.
    SiteIcons::Lookup Lookup() {
        return [this](const QStringList& addresses, const QList<int>& wanted, std::stop_token) {
            std::lock_guard lock(mutex_);
            asked_.append(addresses);
            wanted_ = wanted;
            // Once any call has run on the window's thread, the flag stays true.
            onWindowsThread_ = onWindowsThread_ ||
                               QThread::currentThread() == QCoreApplication::instance()->thread();
            SiteIconsFound found;
            // Only addresses given to Keep are returned; all others are absent from the result, as
            // if the browsers had no icon for them.
            for (const QString& address : addresses) {
                if (icons_.contains(address))
                    found.icons.insert(address, icons_.value(address));
            }
            return found;
        };
    }
    void Keep(const QString& address, IconBitmaps icon) {
        std::lock_guard lock(mutex_);
        icons_.insert(address, std::move(icon));
    }
    QList<QStringList> Asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    QList<int> Wanted() const {
        std::lock_guard lock(mutex_);
        return wanted_;
    }
    bool OnWindowsThread() const {
        std::lock_guard lock(mutex_);
        return onWindowsThread_;
    }

private:
    // The mutex is mutable so that the const getters can lock it too.
    mutable std::mutex mutex_;
    QHash<QString, IconBitmaps> icons_;
    QList<QStringList> asked_;
    QList<int> wanted_;
    bool onWindowsThread_ = false;
};

class SiteIconsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString CacheFile() const { return folder.filePath(u"tarnwick/site-icons"_s); }
    static bool Settles(const SiteIcons& icons) {
        return QTest::qWaitFor([&] { return !icons.Busy(); }, 5000);
    }

    QTemporaryDir folder;
    FakeBrowsers browsers;
};

TEST_F(SiteIconsTest, LooksUpOnlyOnceAskedToAndNeverOnTheWindowsThread) {
    browsers.Keep(u"https://a.example/"_s, Icon({16, 32}));
    SiteIcons icons(CacheFile(), browsers.Lookup());
    QSignalSpy changed(&icons, &SiteIcons::IconsChanged);

    // Before the first LookUp, IconOf finds nothing, and even after the events are processed
    // nothing has been asked.
    EXPECT_TRUE(icons.IconOf(u"https://a.example/"_s).isNull());
    QCoreApplication::processEvents();
    EXPECT_TRUE(browsers.Asked().isEmpty());

    icons.LookUp({u"https://b.example/"_s, u"https://a.example/"_s});
    ASSERT_TRUE(Settles(icons));
    // b and a were passed in that order but reach the lookup as a, b in one call, so the batch is
    // handed over sorted.
    EXPECT_EQ(browsers.Asked(),
              (QList<QStringList>{{u"https://a.example/"_s, u"https://b.example/"_s}}));
    EXPECT_FALSE(browsers.OnWindowsThread());
    EXPECT_TRUE(browsers.Wanted().contains(16));
    EXPECT_TRUE(browsers.Wanted().contains(32));
    // A single signal covers the whole batch.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(icons.IconOf(u"https://a.example/"_s).isNull());
    EXPECT_TRUE(icons.IconOf(u"https://b.example/"_s).isNull());
    // Not found in this run: not looked up again while it lasts.
    icons.LookUp({u"https://b.example/"_s});
    ASSERT_TRUE(Settles(icons));
    // The count stays at one: an address missed in this run is not asked for again.
    EXPECT_EQ(browsers.Asked().size(), 1);
    // The found icon has been written to the cache file.
    EXPECT_EQ(*SiteIconCache::Read(CacheFile()).Find(u"https://a.example/"_s), Icon({16, 32}));
}

TEST_F(SiteIconsTest, AddressesDrawnAfterTheFirstLookUpAreLookedUpTogether) {
    browsers.Keep(u"https://late.example/"_s, Icon({16}));
    SiteIcons icons(CacheFile(), browsers.Lookup());
    // After this first LookUp, IconOf on unknown addresses queues them; late is requested twice
    // but asked for only once.
    icons.LookUp({});
    icons.IconOf(u"https://late.example/"_s);
    icons.IconOf(u"https://later.example/"_s);
    icons.IconOf(u"https://late.example/"_s);

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !icons.IconOf(u"https://late.example/"_s).isNull(); }, 5000));
    // Both addresses arrive in one call.
    EXPECT_EQ(browsers.Asked(),
              (QList<QStringList>{{u"https://late.example/"_s, u"https://later.example/"_s}}));
}

TEST_F(SiteIconsTest, ACachedIconIsThereAtOnceAndNotLookedUpAgain) {
    SiteIconCache cache;
    cache.Put(u"https://a.example/"_s, Icon({16, 32}, 0xffff0000),
              QDateTime::currentSecsSinceEpoch());
    ASSERT_TRUE(cache.Write(CacheFile(), QDateTime::currentSecsSinceEpoch()));

    SiteIcons icons(CacheFile(), browsers.Lookup());
    const QIcon icon = icons.IconOf(u"https://a.example/"_s);
    ASSERT_FALSE(icon.isNull());
    // At ratio 2 the 32-pixel bitmap is drawn at 32 device pixels.
    EXPECT_EQ(support::PaintedIcon(icon, 16, 2),
              support::Scaled(support::TestIcon(32, 0xffff0000), 32));
    icons.LookUp({u"https://a.example/"_s});
    ASSERT_TRUE(Settles(icons));
    // A fresh cached entry is shown without any lookup.
    EXPECT_TRUE(browsers.Asked().isEmpty());
}

TEST_F(SiteIconsTest, IconsFoundLongAgoAreLookedUpAgain) {
    // One second past RefreshSeconds, so both entries are due at start.
    const qint64 longAgo = QDateTime::currentSecsSinceEpoch() - SiteIconCache::RefreshSeconds - 1;
    SiteIconCache cache;
    cache.Put(u"https://changed.example/"_s, Icon({16}, 0xffff0000), longAgo);
    cache.Put(u"https://kept.example/"_s, Icon({16}, 0xff00ff00), longAgo);
    // The cache is written with the same old time, so both entries are stored with age zero.
    ASSERT_TRUE(cache.Write(CacheFile(), longAgo));
    browsers.Keep(u"https://changed.example/"_s, Icon({16}, 0xff0000ff));

    SiteIcons icons(CacheFile(), browsers.Lookup());
    icons.LookUp({u"https://changed.example/"_s, u"https://kept.example/"_s});
    ASSERT_TRUE(Settles(icons));
    // Both due addresses go to the browsers in one call.
    EXPECT_EQ(browsers.Asked().size(), 1);
    const SiteIconCache written = SiteIconCache::Read(CacheFile());
    EXPECT_EQ(*written.Find(u"https://changed.example/"_s), Icon({16}, 0xff0000ff));
    // The browsers no longer have it: it stays, and waits another while to be looked up.
    EXPECT_EQ(*written.Find(u"https://kept.example/"_s), Icon({16}, 0xff00ff00));
    // The entry the browsers no longer have keeps its old icon, but its time is renewed, so it is
    // not due again yet.
    EXPECT_FALSE(written.Due(u"https://kept.example/"_s, QDateTime::currentSecsSinceEpoch()));
}

// A view sizes its rows before it first shows: that asks for no icon, so that the window shows
// without reading the cache. Drawing a row asks for its icon.
TEST_F(SiteIconsTest, ARowIsSizedWithoutItsIconAndDrawnWithIt) {
    QStandardItemModel model;
    auto* group = new QStandardItem(u"Group"_s);
    group->appendRow(new QStandardItem(u"Site https://a.example/"_s));
    model.appendRow(group);
    QTreeView view;
    view.setModel(&model);
    view.expandAll();
    SiteIcons icons(CacheFile(), browsers.Lookup());
    // The view gets its icons through the SiteIcons object, taking each row's address from the
    // row's text with BookmarkRowAddress.
    icons::ShowSiteIcons(view, icons, icons::BookmarkRowAddress);

    const QModelIndex url = model.index(0, 0, model.index(0, 0));
    // Sizing a row allows at least 16 pixels for the icon without asking for it.
    EXPECT_GE(view.sizeHintForIndex(url).height(), 16);
    icons.LookUp({});
    ASSERT_TRUE(Settles(icons));
    // Even after a LookUp has settled, nothing was asked, so sizing queued no address.
    EXPECT_TRUE(browsers.Asked().isEmpty());

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browsers.Asked().isEmpty(); }, 5000));
    EXPECT_EQ(browsers.Asked(), QList<QStringList>{{u"https://a.example/"_s}});
}

TEST_F(SiteIconsTest, EndsWithoutWaitingForALongLookUp) {
    std::atomic<bool> stopped = false;
    std::atomic<bool> begun = false;
    auto icons = std::make_unique<SiteIcons>(
        CacheFile(), [&](const QStringList&, const QList<int>&, std::stop_token stop) {
            begun = true;
            while (!stop.stop_requested())
                QThread::msleep(1);
            stopped = true;
            return SiteIconsFound{{}, false};
        });
    icons->LookUp({u"https://slow.example/"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return begun.load(); }, 5000));
    // Destroying SiteIcons must request the stop and let the lookup return; stopped is true right
    // after reset, so the lookup had ended before reset returned, while the captured locals still
    // existed.
    icons.reset();
    EXPECT_TRUE(stopped);
}

} // namespace
