// The readers of a Chromium profile with 5,000 bookmarks in nested folders and a session of 300
// open tabs with their history, beside the floor: one raw read of the same files. The readers
// find the profile, read the files the same way and add the parsing and the replay.

#include "ChromiumProfile.h"
#include "RatioReporter.h"
#include "browsers/ChromiumBookmarks.h"
#include "browsers/ChromiumOpenWindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

constexpr int Windows = 10;

const char* const BookmarksName = "ChromiumBookmarks: 5,000 bookmarks";
const char* const WindowsName = "ChromiumOpenWindows: 300 tabs";
const char* const FloorName = "floor: QFile read of Bookmarks and the session";
const char* const BothName = "both readers";

// Without files when they could not be written.
struct Home {
    Home() : files(bench::WriteChromiumProfile(folder.path(), Windows)) {}

    QTemporaryDir folder;
    std::optional<bench::ChromiumProfileFiles> files;
};

// Made once per run, the first time a benchmark asks for it.
const Home& ChromiumHome() {
    static const Home home;
    return home;
}

bool Ready(benchmark::State& state) {
    qunsetenv("XDG_CONFIG_HOME");
    if (!ChromiumHome().files) {
        state.SkipWithError("the profile could not be made");
        return false;
    }
    return true;
}

void ReadBookmarks(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        if (browsers::ChromiumBookmarks(ChromiumHome().folder.path()).size() !=
            bench::ChromiumBookmarkCount) {
            state.SkipWithError("the reader missed bookmarks");
            return;
        }
    }
}

void ReadWindows(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        const auto windows = browsers::ChromiumOpenWindows(ChromiumHome().folder.path());
        if (windows.size() != Windows || windows.front().size() != bench::ChromiumTabsPerWindow) {
            state.SkipWithError("the reader missed tabs");
            return;
        }
    }
}

void ReadBoth(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(browsers::ChromiumBookmarks(ChromiumHome().folder.path()));
        benchmark::DoNotOptimize(browsers::ChromiumOpenWindows(ChromiumHome().folder.path()));
    }
}

void Floor(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const QString& path :
             {ChromiumHome().files->bookmarks, ChromiumHome().files->session}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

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
    RatioReporter reporter({{BothName, FloorName, ""}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
