/*
 * Checks ChromiumOpenWindows and ChromiumBookmarks against a home folder built in a temporary
 * directory. The fixture clears XDG_CONFIG_HOME so the readers look under the home's .config, then
 * puts the caller's value back. Helpers write profile folders, session logs made with
 * ChromiumSessionWriter, bookmark files and SingletonLock links naming a host and a process id.
 * The tests cover which session and bookmark files are read, when a lock counts as a running
 * browser, sandboxed installs, the configuration folder taken from the environment, and that
 * reading changes nothing on disk.
 */
#include "browsers/ChromiumBookmarks.h"
#include "browsers/ChromiumOpenWindows.h"
#include "support/BrowserBookmarkPrinting.h"
#include "support/ChromiumSessionWriter.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/RuntimeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;
using browsers::WindowTabs;
using platform::BrowserBookmark;

// The buffer starts zeroed and gethostname gets one byte less than it holds, so the last byte
// stays zero and the name is terminated even when truncated.
QString HostName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    gethostname(name.data(), name.size() - 1);
    return QString::fromLocal8Bit(name.data());
}

// The id of a process that has ended, as a lock left behind by a killed browser names it.
qint64 EndedProcess() {
    // The process has been waited for, so its id no longer names a live process unless the system
    // reuses it; if it never started, 0 is returned.
    QProcess process;
    process.start(u"/bin/true"_s, {});
    const qint64 pid = process.waitForStarted() ? process.processId() : 0;
    process.waitForFinished();
    return pid;
}

// Builds a log of window 1 whose tabs get ids 1 to n at positions 0 to n-1, each with a single
// entry at index 0; for example {a, b} gives tab 1 showing a first and tab 2 showing b second.
QByteArray OneWindow(const QList<QByteArray>& addresses) {
    support::ChromiumSessionWriter log;
    for (qint32 tab = 0; tab < addresses.size(); ++tab) {
        log.SetTabWindow(1, tab + 1);
        log.SetTabIndexInWindow(tab + 1, tab);
        log.UpdateTabNavigation(tab + 1, 0, addresses[tab], u"Page"_s);
    }
    return log.Bytes();
}

// The title and address are spliced into the JSON unescaped, so they must hold no quote or
// backslash; the other two roots are empty objects.
QByteArray BookmarksFile(const QByteArray& title, const QByteArray& address) {
    return R"({"version": 1, "roots": {"bookmark_bar": {"type": "folder", "children": [
        {"type": "url", "name": ")" +
           title + R"(", "url": ")" + address + R"("}]}, "other": {}, "synced": {}}})";
}

// Everything under a folder, with what would show a write: size, times, link target, mode.
using Snapshot = std::map<QString, std::tuple<qint64, qint64, qint64, QString, int>>;

// lstat records a symlink such as SingletonLock itself rather than its target, which need not
// exist. Both times are in nanoseconds: the modification time shows a content write, and the
// change time also shows a mode change.
Snapshot Snap(const QString& folder) {
    Snapshot entries;
    QDirIterator files(folder,
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        struct stat status {};
        lstat(QFile::encodeName(path).constData(), &status);
        entries[path] = {status.st_size,
                         status.st_mtim.tv_sec * 1'000'000'000 + status.st_mtim.tv_nsec,
                         status.st_ctim.tv_sec * 1'000'000'000 + status.st_ctim.tv_nsec,
                         QFileInfo(path).symLinkTarget(), int(status.st_mode)};
    }
    return entries;
}

class ChromiumHome : public testing::Test {
protected:
    // Without this the readers would follow the runner's own XDG_CONFIG_HOME instead of the
    // .config folder that Config builds.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        // isNull tells an unset variable from one set to an empty value, so each is restored as it
        // was.
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    QString Config(const QString& relative) const {
        return home.filePath(u".config/"_s + relative);
    }
    void Write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        support::WriteBytes(path, bytes);
    }
    void Session(const QString& profile, const QString& name, const QByteArray& bytes) {
        Write(profile + u"/Sessions/"_s + name, bytes);
    }
    // The old link is removed first because symlink fails on an existing name; the target is only
    // text such as host-pid and is never created.
    void Lock(const QString& browser, const QString& target) {
        ASSERT_TRUE(QDir().mkpath(browser));
        const QString lock = browser + u"/SingletonLock"_s;
        QFile::remove(lock);
        ASSERT_EQ(
            symlink(QFile::encodeName(target).constData(), QFile::encodeName(lock).constData()), 0);
    }
    // The test's own process is alive on this host, so a lock naming it reads as a running
    // browser.
    QString LiveLock() const {
        return HostName() + u'-' + QString::number(QCoreApplication::applicationPid());
    }

    // Read when the fixture is constructed, before SetUp unsets the variable.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir home;
};

TEST_F(ChromiumHome, ListsTheNewestSessionOfEveryProfileOfTheRunningBrowsers) {
    const QString chromium = Config(u"chromium"_s);
    Lock(chromium, LiveLock());
    Session(chromium + u"/Default"_s, u"Session_13300000000000000"_s, OneWindow({"https://old/"}));
    Session(chromium + u"/Default"_s, u"Session_13400000000000000"_s,
            OneWindow({"https://default/1", "https://default/2"}));
    // Older by its time, though later by its name's letters.
    Session(chromium + u"/Default"_s, u"Session_9"_s, OneWindow({"https://older-by-time/"}));
    // The closed tabs' file, not a session.
    Session(chromium + u"/Default"_s, u"Tabs_13500000000000000"_s, OneWindow({"https://tabs/"}));
    Session(chromium + u"/Profile 10"_s, u"Session_13400000000000000"_s,
            OneWindow({"https://ten/"}));
    Session(chromium + u"/Profile 2"_s, u"Session_13400000000000000"_s,
            OneWindow({"https://two/"}));
    // Profile 3's only session file is not a session log and Profile 4's only one is a pipe, so
    // neither adds a window.
    Session(chromium + u"/Profile 3"_s, u"Session_13400000000000000"_s, "not a session");
    // A pipe would hold the reading for ever, were it opened like a file.
    ASSERT_TRUE(QDir().mkpath(chromium + u"/Profile 4/Sessions"_s));
    ASSERT_EQ(
        mkfifo(QFile::encodeName(chromium + u"/Profile 4/Sessions/Session_13500000000000000"_s)
                   .constData(),
               0644),
        0);

    // A second browser folder with a live lock is listed after the first; the third folder's lock
    // names an ended process, so its session is left out.
    const QString brave = Config(u"BraveSoftware/Brave-Browser"_s);
    Lock(brave, LiveLock());
    Session(brave + u"/Default"_s, u"Session_13400000000000000"_s, OneWindow({"https://brave/"}));
    const QString chrome = Config(u"google-chrome"_s);
    Lock(chrome, HostName() + u'-' + QString::number(EndedProcess()));
    Session(chrome + u"/Default"_s, u"Session_13400000000000000"_s, OneWindow({"https://chrome/"}));

    // Profiles come in number order with Default first, so Profile 2 precedes Profile 10 though it
    // sorts after it by letters; each profile gives only the window of its newest Session file.
    const std::vector<WindowTabs> expected = {
        {u"https://default/1"_s, u"https://default/2"_s},
        {u"https://two/"_s},
        {u"https://ten/"_s},
        {u"https://brave/"_s},
    };
    EXPECT_EQ(browsers::ChromiumOpenWindows(home.path()), expected);
}

TEST_F(ChromiumHome, ListsTheTabsOnlyWhileTheLockNamesALiveProcessOfThisHost) {
    const QString chromium = Config(u"chromium"_s);
    Session(chromium + u"/Default"_s, u"Session_13400000000000000"_s, OneWindow({"https://open/"}));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const struct {
        const char* name;
        QString target;
        bool listed;
    } cases[] = {
        {"this host, this process", LiveLock(), true},
        {"an ended process", HostName() + u'-' + QString::number(EndedProcess()), false},
        // Asked about process 0, the system answers for the asker's own process group.
        {"process 0", HostName() + u"-0"_s, false},
        {"another host", u"elsewhere.example-"_s + pid, false},
        {"a host name that only begins like this one's", HostName() + u"x-"_s + pid, false},
        {"no process id", HostName() + u'-', false},
        {"a process id that is no number", HostName() + u"-12a"_s, false},
        {"no dash", pid, false},
        {"an empty host name", u"-"_s + pid, false},
    };
    // Each case replaces the link and keeps the same session, so only the lock decides whether its
    // one window is listed.
    for (const auto& test : cases) {
        Lock(chromium, test.target);
        EXPECT_EQ(browsers::ChromiumOpenWindows(home.path()).size(), test.listed ? 1u : 0u)
            << test.name;
    }

    // With the link gone, the same session is no longer listed.
    QFile::remove(chromium + u"/SingletonLock"_s);
    EXPECT_TRUE(browsers::ChromiumOpenWindows(home.path()).empty()) << "no lock";
    // Only the link counts: a plain file of the same name is left by no running browser.
    Write(chromium + u"/SingletonLock"_s, LiveLock().toUtf8());
    EXPECT_TRUE(browsers::ChromiumOpenWindows(home.path()).empty()) << "a plain file";
}

// Bookmarks are listed with no lock on most folders. Within a profile the Bookmarks file comes
// before AccountBookmarks, either one may be missing, and a damaged one does not stop its
// neighbour from being read.
TEST_F(ChromiumHome, ListsTheBookmarksOfEveryProfileWhetherTheBrowserRunsOrNot) {
    Write(Config(u"chromium/Default/Bookmarks"_s), BookmarksFile("Default", "https://default/"));
    Write(Config(u"chromium/Default/AccountBookmarks"_s),
          BookmarksFile("Account", "https://account/"));
    Write(Config(u"chromium/Profile 1/Bookmarks"_s), BookmarksFile("One", "https://one/"));
    Write(Config(u"chromium/Profile 2/AccountBookmarks"_s),
          BookmarksFile("Only the account", "https://only-account/"));
    Write(Config(u"chromium/Profile 3/Bookmarks"_s), "{\"version\": 1, \"roots\": {");
    Write(Config(u"chromium/Profile 3/AccountBookmarks"_s),
          BookmarksFile("Beside a damaged file", "https://beside/"));
    // A file named Bookmarks.bak is not read, so the guest profile adds nothing.
    Write(Config(u"chromium/Guest Profile/Bookmarks.bak"_s), BookmarksFile("Backup", "https://b/"));
    ASSERT_TRUE(QDir().mkpath(Config(u"chromium/Profile 4"_s)));
    // A pipe named Bookmarks must be passed over without blocking the read.
    ASSERT_EQ(
        mkfifo(QFile::encodeName(Config(u"chromium/Profile 4/Bookmarks"_s)).constData(), 0644), 0);
    Write(Config(u"microsoft-edge/Default/Bookmarks"_s), BookmarksFile("Edge", "https://edge/"));
    Write(Config(u"vivaldi/Default/Bookmarks"_s), BookmarksFile("Vivaldi", "https://vivaldi/"));
    // A live lock does not hide a browser's bookmarks.
    Lock(Config(u"vivaldi"_s), LiveLock());
    // A folder under snap in the home is read as well, after the .config ones.
    Write(home.filePath(u"snap/chromium/common/chromium/Default/Bookmarks"_s),
          BookmarksFile("Snap", "https://snap/"));

    const std::vector<BrowserBookmark> expected = {
        {u"Default"_s, u"https://default/"_s},
        {u"Account"_s, u"https://account/"_s},
        {u"One"_s, u"https://one/"_s},
        {u"Only the account"_s, u"https://only-account/"_s},
        {u"Beside a damaged file"_s, u"https://beside/"_s},
        {u"Edge"_s, u"https://edge/"_s},
        {u"Vivaldi"_s, u"https://vivaldi/"_s},
        {u"Snap"_s, u"https://snap/"_s},
    };
    EXPECT_EQ(browsers::ChromiumBookmarks(home.path()), expected);
}

// A browser installed with Flatpak: its bookmarks are listed as any other's, and its tabs while
// a sandbox of its application runs, whatever process id of the sandbox its lock names.
TEST_F(ChromiumHome, ReadsTheBrowsersInstalledWithFlatpak) {
    // The tab assertions below depend on what is added to this runtime folder; until something is
    // added, no sandbox counts as running.
    support::RuntimeFolder runtime;
    ASSERT_TRUE(runtime.IsValid());
    const QString chromium = home.filePath(u".var/app/org.chromium.Chromium/config/chromium"_s);
    Write(home.filePath(
              u".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser/Default/Bookmarks"_s),
          BookmarksFile("Brave", "https://brave/"));
    Write(chromium + u"/Default/Bookmarks"_s, BookmarksFile("Sandboxed", "https://sandboxed/"));
    Write(Config(u"chromium/Default/Bookmarks"_s), BookmarksFile("Native", "https://native/"));
    Session(chromium + u"/Default"_s, u"Session_1"_s, OneWindow({"https://open/"}));
    Lock(chromium, HostName() + u"-2"_s);

    // The native install's bookmarks come before those of the sandboxed installs.
    const std::vector<BrowserBookmark> expected = {
        {u"Native"_s, u"https://native/"_s},
        {u"Sandboxed"_s, u"https://sandboxed/"_s},
        {u"Brave"_s, u"https://brave/"_s},
    };
    EXPECT_EQ(browsers::ChromiumBookmarks(home.path()), expected);
    // The lock's host matches and its session exists, yet with no sandbox instance its window is
    // not listed.
    EXPECT_TRUE(browsers::ChromiumOpenWindows(home.path()).empty()) << "no sandbox runs";

    // Registers instance 3 of the chromium application with this test's process id; the lock still
    // names process 2, yet now its window is listed.
    runtime.AddFlatpakInstance(u"3"_s, "[Application]\nname=org.chromium.Chromium\n",
                               QByteArray::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(browsers::ChromiumOpenWindows(home.path()),
              std::vector<WindowTabs>{{u"https://open/"_s}});
    // Only the process id is excused: a lock from another host is refused even while the sandbox
    // runs.
    Lock(chromium, u"elsewhere.example-2"_s);
    EXPECT_TRUE(browsers::ChromiumOpenWindows(home.path()).empty()) << "another host's lock";
}

TEST_F(ChromiumHome, FollowsTheConfigurationFolderOfTheEnvironment) {
    Write(Config(u"chromium/Default/Bookmarks"_s), BookmarksFile("Home", "https://home/"));
    const QString elsewhere = home.filePath(u"elsewhere"_s);
    Write(elsewhere + u"/chromium/Default/Bookmarks"_s, BookmarksFile("There", "https://there/"));
    Session(elsewhere + u"/chromium/Default"_s, u"Session_1"_s, OneWindow({"https://there/"}));
    Lock(elsewhere + u"/chromium"_s, LiveLock());

    // An absolute value replaces home/.config for bookmarks, sessions and locks alike, so the Home
    // bookmark is no longer listed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(elsewhere));
    EXPECT_EQ(browsers::ChromiumBookmarks(home.path()),
              std::vector<BrowserBookmark>({{u"There"_s, u"https://there/"_s}}));
    EXPECT_EQ(browsers::ChromiumOpenWindows(home.path()),
              std::vector<WindowTabs>{{u"https://there/"_s}});
    // A relative folder is no configuration folder; the browsers fall back to the usual one.
    qputenv("XDG_CONFIG_HOME", "elsewhere");
    EXPECT_EQ(browsers::ChromiumBookmarks(home.path()),
              std::vector<BrowserBookmark>({{u"Home"_s, u"https://home/"_s}}));
}

TEST_F(ChromiumHome, LeavesTheBrowsersFoldersAsTheyWere) {
    const QString chromium = Config(u"chromium"_s);
    Lock(chromium, LiveLock());
    Write(chromium + u"/Default/Bookmarks"_s, BookmarksFile("Kept", "https://kept/"));
    Session(chromium + u"/Default"_s, u"Session_13400000000000000"_s, OneWindow({"https://a/"}));
    // A profile that the browser has not written yet.
    ASSERT_TRUE(QDir().mkpath(chromium + u"/Profile 1"_s));
    // Read-only folders: a reader that wrote or created anything would fail there, and the
    // snapshot shows what it touched.
    const Snapshot before = Snap(home.path());
    // Only real folders are made read-only; chmod on a link would change its target instead.
    for (const auto& [path, status] : before) {
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            chmod(QFile::encodeName(path).constData(), 0555);
    }
    // Taken after the chmod calls, since they move each folder's change time and a comparison with
    // before would always differ.
    const Snapshot readOnly = Snap(home.path());

    EXPECT_EQ(browsers::ChromiumOpenWindows(home.path()),
              std::vector<WindowTabs>{{u"https://a/"_s}});
    EXPECT_EQ(browsers::ChromiumBookmarks(home.path()),
              std::vector<BrowserBookmark>({{u"Kept"_s, u"https://kept/"_s}}));

    // Any file created, rewritten or changed in mode under the home would show here as a new entry
    // or a changed value.
    EXPECT_EQ(Snap(home.path()), readOnly);
    // Folders are made writable again so the temporary directory can be removed; a failed EXPECT
    // above does not stop the test, so this still runs.
    for (const auto& [path, status] : before) {
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            chmod(QFile::encodeName(path).constData(), 0755);
    }
}

} // namespace
