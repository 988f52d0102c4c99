/*
 * Tests SiteIconCache, the store of site icons. Put records an address's bitmaps with a time in
 * seconds. Write saves the cache to a path, given the current time, and Read loads it back. Due
 * and Renew decide whether an address needs looking up again. Damaged or missing files read as an
 * empty cache, and UserFile places the file under XDG_CACHE_HOME.
 */
#include "icons/SiteIconCache.h"
#include "support/IconDatabases.h"
#include "support/ListFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using browsers::IconBitmap;
using icons::IconBitmaps;
using icons::SiteIconCache;

// A fixed clock, so every age below is an exact number of seconds.
constexpr qint64 Now = 1'750'000'000;

// Each entry is one square bitmap per size, all of one colour, so two calls with the same
// arguments compare equal.
IconBitmaps Icon(QRgb color, QList<int> sizes = {16, 32}) {
    IconBitmaps bitmaps;
    for (const int size : sizes)
        bitmaps.push_back({size, size, support::PngOf(support::TestIcon(size, color))});
    return bitmaps;
}

class SiteIconCacheTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The nested folders don't exist yet, so each successful Write here shows that Write creates
    // them.
    QString Path() const { return folder.filePath(u"cache/tarnwick/site-icons"_s); }

    QTemporaryDir folder;
};

TEST_F(SiteIconCacheTest, KeepsEachAddresssIconBetweenRuns) {
    SiteIconCache cache;
    cache.Put(u"https://a.example/"_s, Icon(0xffff0000), Now);
    cache.Put(u"https://a.example/other"_s, Icon(0xffff0000), Now);
    cache.Put(u"https://b.example/"_s, Icon(0xff0000ff, {64}), Now - 10);
    ASSERT_TRUE(cache.Write(Path(), Now));

    const SiteIconCache read = SiteIconCache::Read(Path());
    EXPECT_EQ(read.Count(), 3);
    ASSERT_NE(read.Find(u"https://a.example/"_s), nullptr);
    EXPECT_EQ(*read.Find(u"https://a.example/"_s), Icon(0xffff0000));
    EXPECT_EQ(*read.Find(u"https://b.example/"_s), Icon(0xff0000ff, {64}));
    EXPECT_EQ(read.Find(u"https://c.example/"_s), nullptr);
    // Addresses of one icon share it.
    EXPECT_EQ(read.Find(u"https://a.example/"_s), read.Find(u"https://a.example/other"_s));
}

TEST_F(SiteIconCacheTest, LooksUpMissingAndOldIconsAndForgetsLongUnusedOnes) {
    SiteIconCache cache;
    cache.Put(u"https://fresh.example/"_s, Icon(0xffff0000), Now - 60);
    // An entry exactly RefreshSeconds old already counts as due, while one that is 60 seconds old
    // does not.
    cache.Put(u"https://old.example/"_s, Icon(0xff00ff00), Now - SiteIconCache::RefreshSeconds);
    // One second past ForgetSeconds, so Write drops it and the file read back holds only the fresh
    // and old entries.
    cache.Put(u"https://gone.example/"_s, Icon(0xff00ff00), Now - SiteIconCache::ForgetSeconds - 1);
    EXPECT_FALSE(cache.Due(u"https://fresh.example/"_s, Now));
    EXPECT_TRUE(cache.Due(u"https://old.example/"_s, Now));
    EXPECT_TRUE(cache.Due(u"https://missing.example/"_s, Now));

    // Renew succeeds only for a stored address and resets its time, so the old entry stops being
    // due; an unknown address is left unknown.
    EXPECT_TRUE(cache.Renew(u"https://old.example/"_s, Now));
    EXPECT_FALSE(cache.Renew(u"https://missing.example/"_s, Now));
    EXPECT_FALSE(cache.Due(u"https://old.example/"_s, Now));
    ASSERT_TRUE(cache.Write(Path(), Now));
    const SiteIconCache read = SiteIconCache::Read(Path());
    EXPECT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Find(u"https://gone.example/"_s), nullptr);
}

// Each case pairs a label with a function that turns the good file's bytes into a damaged copy.
struct Damage {
    const char* what;
    std::function<QByteArray(QByteArray)> done;
};

TEST_F(SiteIconCacheTest, ReadsADamagedFileAsAnEmptyCache) {
    SiteIconCache cache;
    cache.Put(u"https://a.example/"_s, Icon(0xffff0000), Now);
    ASSERT_TRUE(cache.Write(Path(), Now));
    const QByteArray whole = support::ReadBytes(Path());
    // The cases are an empty file, a file cut after 40 bytes, a file missing its last 9 bytes, a
    // file with one byte changed near its start, and a file with unrelated text.
    const Damage damages[] = {
        {"empty", [](const QByteArray&) { return QByteArray(); }},
        {"cut in its tables", [](const QByteArray& bytes) { return bytes.first(40); }},
        {"cut in its images",
         [](const QByteArray& bytes) { return bytes.first(bytes.size() - 9); }},
        {"of another version",
         [](QByteArray bytes) {
             bytes[7] = char(bytes[7] + 1);
             return bytes;
         }},
        {"no cache file", [](const QByteArray&) { return "site icons"_ba; }},
    };
    for (const Damage& damage : damages) {
        support::WriteBytes(Path(), damage.done(whole));
        const SiteIconCache read = SiteIconCache::Read(Path());
        EXPECT_EQ(read.Count(), 0) << damage.what;
        EXPECT_EQ(read.Find(u"https://a.example/"_s), nullptr) << damage.what;
    }
    // A file that does not exist also reads as an empty cache.
    EXPECT_EQ(SiteIconCache::Read(folder.filePath(u"missing"_s)).Count(), 0);
}

TEST_F(SiteIconCacheTest, LiesInTheUsersCacheFolder) {
    // The old value is saved so that it can be restored, and an unset variable is told apart from
    // an empty one.
    const std::optional<QByteArray> saved = qEnvironmentVariableIsSet("XDG_CACHE_HOME")
                                                ? std::optional(qgetenv("XDG_CACHE_HOME"))
                                                : std::nullopt;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.path()));
    // For example, with XDG_CACHE_HOME set to /tmp/x the file is /tmp/x/tarnwick/site-icons.
    EXPECT_EQ(SiteIconCache::UserFile(), folder.filePath(u"tarnwick/site-icons"_s));
    if (saved)
        qputenv("XDG_CACHE_HOME", *saved);
    else
        qunsetenv("XDG_CACHE_HOME");
}

} // namespace
