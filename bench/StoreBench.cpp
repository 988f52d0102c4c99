// The bookmark store at the key scheme's limit: 99 groups of 99 URLs. The lines are shuffled,
// as a hand-edited file may hold them, so that the rebuild has to sort them all. The floor is
// one sort of the same lines with the same collation: no rebuild can be quicker than that.

#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"
#include "store/WorkLines.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace Qt::StringLiterals;

QStringList ShuffledFullList() {
    QStringList lines;
    for (int group = 1; group <= store::MaxNumber; ++group) {
        const QString groupKey = store::GroupKey(group);
        lines.append(store::EntryLine(groupKey, u"Group%1"_s.arg(group)));
        for (int url = 1; url <= store::MaxNumber; ++url) {
            lines.append(
                store::EntryLine(store::UrlKey(groupKey, url),
                                 u"Site%1-%2 https://site%1-%2.example/"_s.arg(group).arg(url)));
        }
    }
    std::mt19937 random(20240229);
    std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

const QStringList& Lines() {
    static const QStringList lines = ShuffledFullList();
    return lines;
}

void CountLines(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * Lines().size());
}

void SortFloor(benchmark::State& state) {
    const QCollator& collator = store::WorkListCollator();
    for (auto _ : state) {
        state.PauseTiming();
        QStringList lines = Lines();
        lines.detach();
        state.ResumeTiming();
        std::sort(lines.begin(), lines.end(),
                  [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(lines.constData());
    }
    CountLines(state);
}

void Rebuild(benchmark::State& state) {
    store::BookmarkTree tree;
    for (auto _ : state)
        store::RebuildTree(tree, Lines());
    CountLines(state);
}

void Renumber(benchmark::State& state) {
    store::BookmarkTree tree;
    store::RebuildTree(tree, Lines());
    for (auto _ : state)
        store::RenumberTree(tree);
    CountLines(state);
}

void Load(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(store::ListFileName);
    store::BookmarkTree tree;
    store::RebuildTree(tree, Lines());
    if (!folder.isValid() || !store::WriteListLines(path, tree)) {
        state.SkipWithError("the list file could not be written");
        return;
    }
    for (auto _ : state) {
        const std::optional<QStringList> lines = store::ReadListLines(path);
        store::RebuildTree(tree, *lines);
    }
    CountLines(state);
}

void Save(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(store::ListFileName);
    store::BookmarkTree tree;
    store::RebuildTree(tree, Lines());
    for (auto _ : state) {
        if (!store::WriteListLines(path, tree)) {
            state.SkipWithError("the list file could not be written");
            return;
        }
    }
    CountLines(state);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const auto add = [](const char* name, void (*run)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
    };
    add("floor: std::sort of 9900 shuffled lines, same collation", SortFloor);
    add("RebuildTree of 9900 shuffled lines", Rebuild);
    add("RenumberTree of 9900 nodes", Renumber);
    add("load: ReadListLines + RebuildTree, 9900 lines", Load);
    add("save: WriteListLines, 9900 nodes", Save);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
