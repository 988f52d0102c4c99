/*
 * Tests the readers that search a home folder for browser profiles. They list the open tabs of
 * profiles that a live process holds and the bookmarks kept in each profile's places database. The
 * fixture gives each test a fresh temporary home and points XDG_CONFIG_HOME at its .config,
 * restoring the variable afterwards. Each test builds profile roots with the support helpers,
 * writes session files, locks or databases into them, and compares the reader's output with the
 * expected list. Every file's bytes are snapshotted before and after a read, to show that reading
 * wrote nothing and left nothing locked.
 */
#include "browsers/Firefox.h"
#include "browsers/FirefoxPlaces.h"
#include "support/BrowserBookmarkPrinting.h"
#include "support/FirefoxProfile.h"
#include "support/ListFiles.h"
#include "support/Printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

using namespace Qt::StringLiterals;
using browsers::WindowTabs;
using platform::BrowserBookmark;
using support::PlacesDatabase;

// Builds session JSON with one window holding one tab, whose single entry is the given url and
// whose index 1 selects that first entry. The url is pasted in unescaped, so it must hold no quote
// or backslash.
QByteArray OneTabSession(const char* url) {
    return R"({"windows": [{"tabs": [{"entries": [{"url": ")" + QByteArray(url) +
           R"("}], "index": 1}]}]})";
}

// Every file below the folder with its bytes, to show that reading changed nothing.
std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    // Hidden and System are needed so that dot folders such as .config and .mozilla, and links,
    // are walked as well; Subdirectories takes in the whole tree.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // A symlink is recorded by the text it points to rather than read through, so a dangling
        // link still gets an entry and a changed target shows up as a difference.
        contents[path] = QFileInfo(path).isSymLink() ? QFile::symLinkTarget(path).toUtf8()
                                                     : support::ReadBytes(path);
    }
    return contents;
}

// Every test gets a new empty home, and XDG_CONFIG_HOME points into it, so the readers find only
// the profiles the test made and never the user's own.
class FirefoxHome : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    }
    // Puts the variable back as it was: the saved bytes if it had been set, otherwise unset, so an
    // unset variable does not come back as an empty one.
    void TearDown() override {
        if (savedConfigHome)
            qputenv("XDG_CONFIG_HOME", *savedConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString Path(const QString& relative) const { return home.filePath(relative); }

    // Initialised when the fixture is built, before SetUp overwrites the variable. The set test
    // comes first because qgetenv gives an empty array both for an unset and an empty variable.
    const std::optional<QByteArray> savedConfigHome =
        qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ? std::optional(qgetenv("XDG_CONFIG_HOME"))
                                                     : std::nullopt;
    QTemporaryDir home;
};

// Four profiles in the XDG root are locked by this live process, by a dead process, by process 0,
// and not at all. Only the first may be listed. A second, snap root adds one more live profile.
TEST_F(FirefoxHome, ListsTheTabsOfTheProfilesThatARunningBrowserHolds) {
    support::FirefoxRoot current(Path(u".config/mozilla/firefox"_s));
    const QString live = current.AddProfile(u"live.default-esr"_s);
    support::WriteSession(live, OneTabSession("https://live.example/"));
    support::WriteLock(live, QCoreApplication::applicationPid());
    const QString dead = current.AddProfile(u"dead.default"_s);
    support::WriteSession(dead, OneTabSession("https://dead.example/"));
    support::WriteLock(dead, support::DeadPid());
    // Asked about process 0, the system answers for the asker's own process group.
    const QString zero = current.AddProfile(u"zero.default"_s);
    support::WriteSession(zero, OneTabSession("https://zero.example/"));
    support::WriteLock(zero, 0);
    // This profile has a session but no lock, as after a browser that stopped cleanly.
    const QString stopped = current.AddProfile(u"stopped.default"_s);
    support::WriteSession(stopped, OneTabSession("https://stopped.example/"));
    // The older root leads to the same profiles: they are listed once.
    ASSERT_TRUE(QDir().mkpath(Path(u".mozilla"_s)));
    // The .mozilla/firefox root is a link to the XDG root, so a reader that follows both would see
    // the same live profile twice.
    ASSERT_TRUE(QFile::link(current.Path(), Path(u".mozilla/firefox"_s)));
    support::FirefoxRoot snap(Path(u"snap/firefox/common/.mozilla/firefox"_s));
    const QString snapped = snap.AddProfile(u"snap.default"_s);
    support::WriteSession(snapped, OneTabSession("https://snap.example/"));
    support::WriteLock(snapped, QCoreApplication::applicationPid());
    // Taken after all setup, so any file that reading creates or alters shows up as a difference.
    const auto before = Contents(home.path());

    // The order follows the roots: the XDG config root comes before the snap root.
    EXPECT_EQ(
        browsers::FirefoxOpenWindows(home.path()),
        (std::vector<WindowTabs>{{u"https://live.example/"_s}, {u"https://snap.example/"_s}}));
    EXPECT_EQ(Contents(home.path()), before);
}

// All four profiles are locked by this live process, so a profile is missing from the result only
// because its session could not be read.
TEST_F(FirefoxHome, SkipsAProfileWhoseSessionCantBeRead) {
    support::FirefoxRoot root(Path(u".mozilla/firefox"_s));
    const QString pipe = root.AddProfile(u"pipe"_s);
    const QString folder = root.AddProfile(u"folder"_s);
    const QString plain = root.AddProfile(u"plain"_s);
    const QString good = root.AddProfile(u"good"_s);
    for (const QString& profile : {pipe, folder, plain, good})
        support::WriteLock(profile, QCoreApplication::applicationPid());
    // A pipe would block a reader that opened it; a folder and plain JSON are no session file.
    ASSERT_TRUE(QDir().mkpath(pipe + u"/sessionstore-backups"_s));
    // A FIFO with mode 0600 at the session path: a reader that opened it to read would wait for a
    // writer, and the test would hang instead of failing.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(pipe + u"/sessionstore-backups/recovery.jsonlz4"_s).constData(),
                 0600),
        0);
    // A folder sits where the session file should be.
    ASSERT_TRUE(QDir().mkpath(folder + u"/sessionstore-backups/recovery.jsonlz4"_s));
    ASSERT_TRUE(QDir().mkpath(plain + u"/sessionstore-backups"_s));
    // Raw JSON is written directly, without the compressed framing that WriteSession gives a
    // session.
    support::WriteBytes(plain + u"/sessionstore-backups/recovery.jsonlz4"_s,
                        OneTabSession("https://plain.example/"));
    support::WriteSession(good, OneTabSession("https://good.example/"));

    EXPECT_EQ(browsers::FirefoxOpenWindows(home.path()),
              (std::vector<WindowTabs>{{u"https://good.example/"_s}}));
}

// Builds a menu with a nested folder, a separator and an untitled bookmark, a toolbar with a
// place: query, a tag, and a mobile bookmark. The expected list walks each folder depth first, in
// position order. Folders, separators, place: queries and the tag's entry are left out, and the
// untitled bookmark keeps an empty title.
TEST_F(FirefoxHome, ListsTheBookmarksOfEachProfileFolderByFolderInTheBrowsersOrder) {
    support::FirefoxRoot root(Path(u".config/mozilla/firefox"_s));
    const QString profile = root.AddProfile(u"x.default-esr"_s);
    support::WriteLock(profile, QCoreApplication::applicationPid());
    PlacesDatabase places(profile);
    places.AddBookmark(PlacesDatabase::Menu, u"Menu one"_s, u"https://menu.example/"_s);
    const qint64 work = places.AddFolder(PlacesDatabase::Menu, u"Work"_s);
    places.AddBookmark(work, u"Wiki"_s, u"https://wiki.example/"_s);
    const qint64 inner = places.AddFolder(work, u"Inner"_s);
    places.AddBookmark(inner, u"Deep"_s, u"https://deep.example/"_s);
    places.AddBookmark(work, u"After inner"_s, u"https://after.example/"_s);
    places.AddSeparator(PlacesDatabase::Menu);
    places.AddBookmark(PlacesDatabase::Menu, {}, u"https://untitled.example/"_s);
    places.AddBookmark(PlacesDatabase::Toolbar, u"Most Visited"_s, u"place:sort=8&maxResults=10"_s);
    places.AddBookmark(PlacesDatabase::Toolbar, u"Toolbar"_s, u"https://toolbar.example/"_s);
    places.Tag(u"https://wiki.example/"_s, u"reading"_s);
    places.AddBookmark(PlacesDatabase::Mobile, u"Phone"_s, u"https://phone.example/"_s);
    const std::vector<BrowserBookmark> menuAndToolbar{
        {u"Menu one"_s, u"https://menu.example/"_s},
        {u"Wiki"_s, u"https://wiki.example/"_s},
        {u"Deep"_s, u"https://deep.example/"_s},
        {u"After inner"_s, u"https://after.example/"_s},
        {{}, u"https://untitled.example/"_s},
        {u"Toolbar"_s, u"https://toolbar.example/"_s},
    };
    // The mobile root comes after the menu and toolbar roots.
    std::vector<BrowserBookmark> all = menuAndToolbar;
    all.push_back({u"Phone"_s, u"https://phone.example/"_s});
    // The snapshot checks that reading the database changes none of its files, including the
    // write-ahead log.
    const auto before = Contents(home.path());

    EXPECT_EQ(browsers::FirefoxBookmarks(home.path()), all);
    EXPECT_EQ(Contents(home.path()), before);

    // Added a minute ago: the running browser holds it in its log only.
    places.AddBookmark(PlacesDatabase::Unfiled, u"Just now"_s, u"https://new.example/"_s);
    // The WAL file must exist, which shows that the new row is not yet in places.sqlite itself, so
    // the reader has to see the log's contents.
    ASSERT_TRUE(QFileInfo::exists(profile + u"/places.sqlite-wal"_s));
    // Inserted just before Phone: the unfiled root is listed between the toolbar and mobile roots.
    all.insert(all.end() - 1, {u"Just now"_s, u"https://new.example/"_s});
    EXPECT_EQ(browsers::FirefoxBookmarks(home.path()), all);
    // Moved in the browser: the items keep their ids, and their folder's positions change.
    places.Execute(
        u"UPDATE moz_bookmarks SET position = 2 - position WHERE parent = %1"_s.arg(work));
    std::swap(all[1], all[3]);
    EXPECT_EQ(browsers::FirefoxBookmarks(home.path()), all);
    // The browser can go on writing: nothing was left locked.
    places.AddBookmark(PlacesDatabase::Unfiled, u"Later"_s, u"https://later.example/"_s);
}

// A database that the browser closed, and so checkpointed into one file.
QByteArray ClosedDatabase(const QString& profile) {
    {
        // The scope ends the connection before the bytes are read, so places.sqlite alone holds
        // the Kept bookmark.
        PlacesDatabase places(profile);
        places.AddBookmark(PlacesDatabase::Menu, u"Kept"_s, u"https://kept.example/"_s);
    }
    // The file stays in the profile, which lets the good profile below use this helper for its
    // side effect alone.
    return support::ReadBytes(profile + u"/places.sqlite"_s);
}

// None of these profiles has a lock, so bookmarks are read whether or not a browser is running.
TEST_F(FirefoxHome, SkipsABookmarkDatabaseThatIsDamagedOrOfAnotherKind) {
    QTemporaryDir scratch;
    const QByteArray whole = ClosedDatabase(scratch.path());
    // At least 4096 bytes, so that cutting at half the size and zeroing from byte 1024 both remove
    // real content.
    ASSERT_GE(whole.size(), 4096);
    // The intact copy reads correctly, so any failure below comes from the damage alone.
    ASSERT_EQ(browsers::PlacesBookmarks(scratch.filePath(u"places.sqlite"_s)),
              (std::vector<BrowserBookmark>{{u"Kept"_s, u"https://kept.example/"_s}}));
    QByteArray zeroedPages = whole;
    // Keeps the first 1024 bytes, which include SQLite's 100-byte header, and zeroes the rest.
    zeroedPages.replace(1024, whole.size() - 1024, QByteArray(whole.size() - 1024, '\0'));
    QByteArray noise = whole;
    // Starts at 100 so the header survives, then scrambles every seventh byte as b * 31 + 17,
    // wrapping within a char.
    for (qsizetype i = 100; i < noise.size(); i += 7)
        noise[i] = static_cast<char>(noise[i] * 31 + 17);
    // The damaged files are empty, header text only, cut in half, zeroed after 1024 bytes,
    // scrambled, and 8192 bytes that are no database at all.
    const QByteArray cases[] = {
        {},    "SQLite format 3",     whole.first(whole.size() / 2), zeroedPages,
        noise, QByteArray(8192, 'x'),
    };
    support::FirefoxRoot root(Path(u".mozilla/firefox"_s));
    for (const QByteArray& damaged : cases) {
        const QString profile = root.AddProfile(u"damaged"_s + QString::number(damaged.size()));
        support::WriteBytes(profile + u"/places.sqlite"_s, damaged);
    }
    const QString otherKind = root.AddProfile(u"other-kind"_s);
    // A well-formed SQLite database that lacks the moz_bookmarks table.
    PlacesDatabase(otherKind).Execute(u"DROP TABLE moz_bookmarks"_s);
    // A folder stands where the database file should be.
    ASSERT_TRUE(QDir().mkpath(root.AddProfile(u"folder"_s) + u"/places.sqlite"_s));
    const QString good = root.AddProfile(u"good"_s);
    ClosedDatabase(good);

    // Only the good profile's bookmark comes back; every damaged or foreign database is passed
    // over without failing the whole read.
    EXPECT_EQ(browsers::FirefoxBookmarks(home.path()),
              (std::vector<BrowserBookmark>{{u"Kept"_s, u"https://kept.example/"_s}}));
}

} // namespace
