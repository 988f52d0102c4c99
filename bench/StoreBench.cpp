// The bookmark store at the key scheme's limit: 99 groups of 99 URLs. The lines are shuffled,
// as a hand-edited file may hold them, so that the rebuild has to sort them all. The floor is
// one sort of the same lines with the same collation.

#include "FullList.h"
#include "store/BookmarkPlacement.h"
#include "store/BookmarkTree.h"
#include "store/BookmarksHtml.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"

#include <QCoreApplication>
#include <QFile>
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

// The bookmarks HTML file of the full list, and the floor beside it: a plain write and read of
// the same bytes, with no text to build or parse.
struct BookmarksFile {
    BookmarksFile() {
        store::BookmarkTree tree;
        store::RebuildTree(tree, Lines());
        folders = store::FoldersOfTree(tree);
        bytes = store::BookmarksHtmlBytes(folders);
    }

    // Made first: the path lies in it.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bookmarks.html"));
    std::vector<store::BookmarkFolder> folders;
    QByteArray bytes;
};

void ExportHtml(benchmark::State& state) {
    store::BookmarkTree tree;
    store::RebuildTree(tree, Lines());
    const BookmarksFile file;
    for (auto _ : state) {
        if (!store::WriteBookmarksHtml(file.path, store::FoldersOfTree(tree))) {
            state.SkipWithError("the bookmarks file could not be written");
            return;
        }
    }
    CountLines(state);
}

void ImportHtml(benchmark::State& state) {
    const BookmarksFile file;
    store::BookmarkTree tree;
    if (!store::WriteBookmarksHtml(file.path, file.folders)) {
        state.SkipWithError("the bookmarks file could not be written");
        return;
    }
    for (auto _ : state) {
        const auto folders = store::ReadBookmarksHtml(file.path);
        store::ReplaceWithFolders(tree, *folders);
    }
    CountLines(state);
}

void PlainWriteAndRead(benchmark::State& state) {
    const BookmarksFile file;
    for (auto _ : state) {
        QFile out(file.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
            state.SkipWithError("the file could not be written");
            return;
        }
        out.close();
        QFile in(file.path);
        if (!in.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file could not be read");
            return;
        }
        benchmark::DoNotOptimize(in.readAll());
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
    add("export: bookmarks HTML file of 9900 nodes", ExportHtml);
    add("import: bookmarks HTML file of 9900 nodes, placed in the tree", ImportHtml);
    add("floor: plain write and read of the bookmarks HTML file's bytes", PlainWriteAndRead);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
