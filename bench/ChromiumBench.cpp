// The readers of a Chromium profile with 5,000 bookmarks in nested folders and a session of 300
// open tabs with their history, beside the floor: one raw read of the same files. The readers
// find the profile, read the files the same way and add the parsing and the replay.

#include "browsers/ChromiumBookmarks.h"
#include "browsers/ChromiumOpenWindows.h"
#include "support/ChromiumSessionWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <climits>
#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int Folders = 50;
constexpr int BookmarksPerFolder = 100;
constexpr int Bookmarks = Folders * BookmarksPerFolder;
constexpr int Windows = 10;
constexpr int TabsPerWindow = 30;
constexpr int Tabs = Windows * TabsPerWindow;
// Each tab's back history; the browser writes every entry with its page state.
constexpr int EntriesPerTab = 4;
constexpr int PageStateSize = 1500;

const char* const BookmarksName = "ChromiumBookmarks: 5,000 bookmarks";
const char* const WindowsName = "ChromiumOpenWindows: 300 tabs";
const char* const FloorName = "floor: QFile read of Bookmarks and the session";
const char* const BothName = "both readers";

QJsonObject Bookmark(int number) {
    return {{"date_added"_L1, u"13350000000000000"_s},
            {"guid"_L1, u"00000000-0000-4000-a000-%1"_s.arg(number, 12, 10, QChar(u'0'))},
            {"id"_L1, QString::number(number)},
            {"meta_info"_L1, QJsonObject{{"last_visited_desktop"_L1, u"13350000000000000"_s}}},
            {"name"_L1, u"Site %1 - the page title as the site gives it"_s.arg(number)},
            {"type"_L1, u"url"_s},
            {"url"_L1, u"https://www.site-%1.example/section/page-%1.html"_s.arg(number)}};
}

// Half of the folders sit inside the other half, so that the walk goes down and up again.
QByteArray BookmarksJson() {
    QJsonArray bar;
    int number = 0;
    for (int folder = 0; folder < Folders / 2; ++folder) {
        QJsonArray outer;
        QJsonArray inner;
        for (int i = 0; i < BookmarksPerFolder; ++i) {
            outer.append(Bookmark(++number));
            inner.append(Bookmark(++number));
        }
        outer.append(QJsonObject{{"children"_L1, inner},
                                 {"name"_L1, u"Inner %1"_s.arg(folder)},
                                 {"type"_L1, u"folder"_s}});
        bar.append(QJsonObject{{"children"_L1, outer},
                               {"name"_L1, u"Folder %1"_s.arg(folder)},
                               {"type"_L1, u"folder"_s}});
    }
    const QJsonObject roots{
        {"bookmark_bar"_L1, QJsonObject{{"children"_L1, bar}, {"type"_L1, u"folder"_s}}},
        {"other"_L1, QJsonObject{{"children"_L1, QJsonArray()}, {"type"_L1, u"folder"_s}}},
        {"synced"_L1, QJsonObject{{"children"_L1, QJsonArray()}, {"type"_L1, u"folder"_s}}}};
    return QJsonDocument(QJsonObject{{"checksum"_L1, u"0123456789abcdef"_s},
                                     {"roots"_L1, roots},
                                     {"version"_L1, 1}})
        .toJson();
}

// Every tab is opened, navigated through its history and taken back one entry.
QByteArray SessionBytes() {
    support::ChromiumSessionWriter log;
    for (int window = 1; window <= Windows; ++window) {
        log.SetWindowType(window, 0);
        for (int i = 0; i < TabsPerWindow; ++i) {
            const int tab = window * 1000 + i;
            log.SetTabWindow(window, tab);
            log.SetTabIndexInWindow(tab, i);
            for (int entry = 0; entry < EntriesPerTab; ++entry) {
                const QByteArray url = "https://www.site-" + QByteArray::number(tab) +
                                       ".example/page-" + QByteArray::number(entry) + ".html";
                log.UpdateTabNavigation(tab, entry, url, u"A page title of some length"_s,
                                        PageStateSize);
                log.SetSelectedNavigationIndex(tab, entry);
            }
            log.SetSelectedNavigationIndex(tab, EntriesPerTab - 2);
        }
        log.SetSelectedTabInIndex(window, 0);
    }
    return log.Bytes();
}

struct Home {
    QString folder;
    QString bookmarks;
    QString session;
};

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString HostName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    gethostname(name.data(), name.size() - 1);
    return QString::fromLocal8Bit(name.data());
}

// Made once per run, the first time a benchmark asks for it; an empty folder when it could not
// be made. The browser's lock names this process, so that the browser counts as running.
const Home& ChromiumHome() {
    static QTemporaryDir temp;
    static const Home home = [] {
        const QString browser = temp.filePath(u".config/chromium"_s);
        const QString profile = browser + u"/Default"_s;
        const Home made{temp.path(), profile + u"/Bookmarks"_s,
                        profile + u"/Sessions/Session_13400000000000000"_s};
        const QString lock =
            HostName() + u'-' + QString::number(QCoreApplication::applicationPid());
        if (!QDir().mkpath(profile + u"/Sessions"_s) ||
            !WriteFile(made.bookmarks, BookmarksJson()) ||
            !WriteFile(made.session, SessionBytes()) ||
            symlink(QFile::encodeName(lock).constData(),
                    QFile::encodeName(browser + u"/SingletonLock"_s).constData()) != 0)
            return Home{};
        return made;
    }();
    return home;
}

bool Ready(benchmark::State& state) {
    qunsetenv("XDG_CONFIG_HOME");
    if (ChromiumHome().folder.isEmpty()) {
        state.SkipWithError("the profile could not be made");
        return false;
    }
    return true;
}

void ReadBookmarks(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        if (browsers::ChromiumBookmarks(ChromiumHome().folder).size() != Bookmarks) {
            state.SkipWithError("the reader missed bookmarks");
            return;
        }
    }
}

void ReadWindows(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        const auto windows = browsers::ChromiumOpenWindows(ChromiumHome().folder);
        if (windows.size() != Windows || windows.front().size() != TabsPerWindow) {
            state.SkipWithError("the reader missed tabs");
            return;
        }
    }
}

void ReadBoth(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(browsers::ChromiumBookmarks(ChromiumHome().folder));
        benchmark::DoNotOptimize(browsers::ChromiumOpenWindows(ChromiumHome().folder));
    }
}

void Floor(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const QString& path : {ChromiumHome().bookmarks, ChromiumHome().session}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// The console report, and then how many times the floor the readers take. With repetitions the
// medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (seconds_.contains(BothName) && seconds_.contains(FloorName) &&
            seconds_[FloorName] > 0) {
            std::printf("both readers / %s: %.1f\n", FloorName,
                        seconds_[BothName] / seconds_[FloorName]);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    benchmark::RegisterBenchmark(BookmarksName, ReadBookmarks)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(WindowsName, ReadWindows)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(BothName, ReadBoth)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(FloorName, Floor)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
