// The bookmark store at the key scheme's limit: 99 groups of 99 URLs. The lines are shuffled,
// as a hand-edited file may hold them, so that the rebuild has to sort them all. The floor is
// one sort of the same lines with the same collation.

#include "FullList.h"
#include "store/BookmarkTree.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QStringList& Lines() {
    return bench::ShuffledFullListLines();
}

void CountLines(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * Lines().size());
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
    add(bench::SortFloorName, bench::SortFloor);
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
