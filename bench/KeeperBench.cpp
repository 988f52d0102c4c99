// The list file's keeper at the key scheme's limit, 99 groups of 99 URLs: following an outside
// change from the file's replacement (a sync tool's rename) to the tree that shows it, the same
// work without the file system's report and the keeper's short wait for the rest of a burst of
// changes, and the save after one change.

#include "FullList.h"
#include "store/BookmarkTree.h"
#include "store/ListFile.h"
#include "store/ListFileKeeper.h"
#include "store/Rebuild.h"
#include "store/SettledFiles.h"
#include "support/FakeDialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Two versions of the full list that differ in one URL of every group, and a keeper of the
// first, loaded.
struct KeptFullList {
    KeptFullList() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        store::BookmarkTree version;
        QStringList lines = bench::ListLines(99);
        store::RebuildTree(version, lines);
        versions[0] = store::ListFileBytes(version);
        for (QString& line : lines) {
            if (line.contains(QStringLiteral(" 07\\*\\")))
                line.replace(QStringLiteral(".example/"), QStringLiteral(".example/moved/"));
        }
        store::RebuildTree(version, lines);
        versions[1] = store::ListFileBytes(version);
        Write(path, versions[0]);
        // The versions come as a sync tool's renames of another machine's write of a moment
        // ago: they are taken without waiting for them to stand, and the look at them is timed.
        keeper.SetSettleTime(0);
        keeper.Load(path);
    }

    static bool Write(const QString& target, const QByteArray& bytes) {
        QFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // Written beside the list and renamed over it, as sync tools do.
    bool Replace(const QByteArray& bytes) const {
        const QString written = path + QStringLiteral(".tmp");
        return Write(written, bytes) && std::rename(QFile::encodeName(written).constData(),
                                                    QFile::encodeName(path).constData()) == 0;
    }
    QString FirstUrlOfGroup(int group) const {
        return tree.Item(99 + (group - 1) * 99 + 7)->Text();
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(store::ListFileName);
    QByteArray versions[2];
    support::ProgramFolderOnly files;
    support::FakeClock clock;
    store::BookmarkTree tree;
    store::ListFileKeeper keeper{tree, files, clock};
};

void FollowThroughTheFileSystem(benchmark::State& state) {
    KeptFullList list;
    int next = 1;
    for (auto _ : state) {
        const QString before = list.FirstUrlOfGroup(1);
        if (!list.Replace(list.versions[next])) {
            state.SkipWithError("the list file could not be replaced");
            return;
        }
        const QDeadlineTimer deadline(5000);
        while (list.FirstUrlOfGroup(1) == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (deadline.hasExpired()) {
            state.SkipWithError("the change was not followed");
            return;
        }
        next = 1 - next;
    }
}

void FollowWork(benchmark::State& state) {
    KeptFullList list;
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        KeptFullList::Write(list.path, list.versions[next]);
        state.ResumeTiming();
        list.keeper.FollowFile();
        next = 1 - next;
    }
}

// What the program asks of a version before it believes it: that it holds list lines, and that it
// has stood unchanged.
void CheckAnOutsideVersion(benchmark::State& state) {
    KeptFullList list;
    store::SettledFiles settled;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store::KindOfListBytes(list.versions[1]));
        benchmark::DoNotOptimize(settled.MsUntilSettled(list.path, platform::Links::Follow));
    }
}

void SaveAfterAChange(benchmark::State& state) {
    KeptFullList list;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.tree.SetText(*list.tree.Item(1), QStringLiteral("Renamed%1").arg(++round));
        state.ResumeTiming();
        if (!list.keeper.Save()) {
            state.SkipWithError("the list could not be saved");
            return;
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const auto add = [](const char* name, void (*run)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
    };
    add("follow: a replaced full list, from the rename to the tree shown",
        FollowThroughTheFileSystem);
    add("follow: the work alone, read, compare and reload 9900 nodes", FollowWork);
    add("follow: the checks of a version from outside", CheckAnOutsideVersion);
    add("save: one change of the full list, with the look at the file before", SaveAfterAChange);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
