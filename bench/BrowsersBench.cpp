// Both fills of the pick list as the program runs them, over a home folder of a running Firefox
// with 5,000 bookmarks and a running Chromium with 5,000 more, with 300 tabs open between them:
// the Favorites fill (the Favorites folder, then every browser's bookmarks as entries) and the
// open tabs of "Add from the browser"; beside the floor: reading every file of the same home
// folder once, raw; and a second floor: the same files once through the libraries that the
// readers use. The readers copy Firefox's database, replay its log, query it, decompress and
// parse its session, parse Chromium's bookmarks and replay its session. The same again with a
// year of history in Firefox's database beside the bookmarks, as a daily user's profile holds.

#include "ChromiumProfile.h"
#include "RatioReporter.h"
#include "browsers/BrowserShellWindows.h"
#include "browsers/HomeShellFolders.h"
#include "browsers/InPlaceDatabase.h"
#include "browsers/MozLz4.h"
#include "import/BookmarkEntries.h"
#include "import/FavoritesScan.h"
#include "support/FirefoxProfile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace Qt::StringLiterals;

constexpr int Bookmarks = 5000;
constexpr int BookmarksPerFolder = 50;
// Half of the tabs are Firefox's, half Chromium's.
constexpr int FirefoxWindows = 5;
constexpr int ChromiumWindows = 5;
constexpr int TabsPerWindow = bench::ChromiumTabsPerWindow;
constexpr int Tabs = (FirefoxWindows + ChromiumWindows) * TabsPerWindow;
// Visited pages that are no bookmarks: some 20 MB of database, which the browser has moved out
// of its log into the database file.
constexpr int YearOfHistory = 100000;

const char* const FillName = "both fills: Favorites with bookmarks, then open tabs";
const char* const FloorName = "floor: read every file of the home folder once";
const char* const LibraryFloorName = "floor: every file once through the readers' libraries";
const char* const HistoryFillName = "with a year's history: both fills";
const char* const HistoryFloorName = "with a year's history: floor: read every file once";

QByteArray SessionOfTabs() {
    QJsonArray windows;
    for (int window = 0; window < FirefoxWindows; ++window) {
        QJsonArray tabs;
        for (int tab = 0; tab < TabsPerWindow; ++tab) {
            QJsonArray entries;
            // Each tab has a history of three pages, with titles and the other fields that make
            // a real session's size.
            for (int page = 0; page < 3; ++page) {
                const QString url =
                    u"https://www.site-%1.example/page-%2/%3"_s.arg(window).arg(tab).arg(page);
                entries.append(QJsonObject{{u"url"_s, url},
                                           {u"title"_s, u"Page %1 of tab %2"_s.arg(page).arg(tab)},
                                           {u"cacheKey"_s, 0},
                                           {u"ID"_s, page},
                                           {u"triggeringPrincipal_base64"_s, QString(120, u'x')}});
            }
            tabs.append(QJsonObject{{u"entries"_s, entries}, {u"index"_s, 2}});
        }
        windows.append(QJsonObject{{u"tabs"_s, tabs}});
    }
    return QJsonDocument(QJsonObject{{u"windows"_s, windows}}).toJson(QJsonDocument::Compact);
}

// A home folder with a running Firefox profile and a running Chromium profile. Firefox's database
// stays open, as the browser keeps it, so its bookmarks lie in the write-ahead log.
struct BrowserHome {
    explicit BrowserHome(int history) {
        support::FirefoxRoot root(home.filePath(u".config/mozilla/firefox"_s));
        const QString profile = root.AddProfile(u"bench.default-esr"_s);
        support::WriteLock(profile, QCoreApplication::applicationPid());
        support::WriteSession(profile, SessionOfTabs());
        places = std::make_unique<support::PlacesDatabase>(profile);
        places->Execute(uR"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n
            WHERE i < %1) INSERT INTO moz_places (url, title, rev_host, guid)
            SELECT 'https://history-' || i || '.example/articles/' || hex(randomblob(16)),
            'A visited page ' || i || ' with a title of common length',
            'elpmaxe.' || i || '-yrotsih.', hex(randomblob(6)) FROM n)"_s.arg(history));
        places->Execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        places->Execute(u"BEGIN"_s);
        qint64 folder = support::PlacesDatabase::Menu;
        for (int number = 0; number < Bookmarks; ++number) {
            if (number % BookmarksPerFolder == 0)
                folder = places->AddFolder(support::PlacesDatabase::Menu,
                                           u"Folder %1"_s.arg(number / BookmarksPerFolder));
            places->AddBookmark(folder, u"Site %1 - a page title of common length"_s.arg(number),
                                u"https://www.site-%1.example/section/page.html"_s.arg(number));
        }
        places->Execute(u"COMMIT"_s);
        chromium = bench::WriteChromiumProfile(home.path(), ChromiumWindows).has_value();
    }

    QTemporaryDir home;
    std::unique_ptr<support::PlacesDatabase> places;
    bool chromium = false;
};

// The browsers' readers look for Firefox's profiles under XDG_CONFIG_HOME: each benchmark points
// it at its home folder.
const BrowserHome& Home(int history) {
    static const BrowserHome bookmarksOnly(0);
    static const BrowserHome withHistory(YearOfHistory);
    const BrowserHome& home = history == 0 ? bookmarksOnly : withHistory;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.home.filePath(u".config"_s)));
    return home;
}

void Fill(benchmark::State& state, int history) {
    const QString home = Home(history).home.path();
    const browsers::HomeShellFolders folders(home);
    const browsers::BrowserShellWindows shellWindows(home);
    if (!Home(history).chromium) {
        state.SkipWithError("the Chromium profile could not be made");
        return;
    }
    for (auto _ : state) {
        QStringList entries =
            importing::ScanFavoritesFolder(importing::GetFavoritesFolder(folders));
        entries.append(importing::BookmarkEntries(folders.BrowserBookmarks()));
        const std::vector<platform::ShellWindow> windows = shellWindows.Windows();
        if (entries.size() < Bookmarks + bench::ChromiumBookmarkCount || windows.size() < Tabs) {
            state.SkipWithError("the fill missed bookmarks or tabs");
            return;
        }
    }
}

void Floor(benchmark::State& state, int history) {
    const QString home = Home(history).home.path();
    for (auto _ : state) {
        qsizetype bytes = 0;
        QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// Every JSON file parsed by Qt (Firefox's session unpacked by LZ4 first), Chromium's session read
// raw (its reader is the program's own), and Firefox's database with its log asked for every
// bookmark and its address once by SQLite: what no reader of these files can leave out.
qsizetype ThroughLibraries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    if (path.endsWith(u".jsonlz4"_s)) {
        const std::optional<QByteArray> json = browsers::DecompressMozLz4(bytes);
        return json ? QJsonDocument::fromJson(*json).object().size() : 0;
    }
    if (path.endsWith(u"/Bookmarks"_s) || path.endsWith(u".json"_s))
        return QJsonDocument::fromJson(bytes).object().size();
    if (!path.endsWith(u"places.sqlite"_s))
        return bytes.size();
    const browsers::InPlaceDatabase database(path);
    sqlite3_stmt* query = nullptr;
    qsizetype rows = 0;
    if (database.Handle() != nullptr)
        sqlite3_prepare_v2(database.Handle(),
                           "SELECT b.title, p.url FROM moz_bookmarks b "
                           "LEFT JOIN moz_places p ON p.id = b.fk",
                           -1, &query, nullptr);
    while (query != nullptr && sqlite3_step(query) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(query);
    return rows;
}

void LibraryFloor(benchmark::State& state) {
    const QString home = Home(0).home.path();
    for (auto _ : state) {
        qsizetype parsed = 0;
        QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!path.endsWith(u"-wal"_s) && !path.endsWith(u"-shm"_s))
                parsed += ThroughLibraries(path);
        }
        benchmark::DoNotOptimize(parsed);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark(FillName, Fill, 0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(FloorName, Floor, 0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(LibraryFloorName, LibraryFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(HistoryFillName, Fill, YearOfHistory)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(HistoryFloorName, Floor, YearOfHistory)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter({{FillName, FloorName, "at most 2, and under 200 ms"},
                            {FillName, LibraryFloorName, "for comparison"},
                            {HistoryFillName, HistoryFloorName, "for comparison"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
