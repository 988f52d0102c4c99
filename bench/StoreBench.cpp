// The bookmark store at the key scheme's limit: 99 groups of 99 URLs. The lines are shuffled,
// as a hand-edited file may hold them, so that the rebuild has to sort them all. The floor is
// one sort of the same lines with the same collation.

#include "FullList.h"
#include "store/BookmarkPlacement.h"
#include "store/BookmarkTree.h"
#include "store/BookmarksHtml.h"
#include "store/Keys.h"
#include "store/ListContent.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"
#include "store/ThreeWayMerge.h"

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
    if (!folder.isValid() || !store::WriteListFile(path, tree)) {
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
        if (!store::WriteListFile(path, tree)) {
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

// Two machines' versions of the full list, with some three hundred changes between them since
// the version that both had: in every group one side added a URL and deleted one, the other
// renamed a URL; one side renamed three groups and moved one, the other reordered URLs in ten
// groups and renamed the last group.
struct DivergedLists {
    DivergedLists() {
        store::BookmarkTree tree;
        store::RebuildTree(tree, bench::ListLines(store::MaxNumber));
        base = store::ContentOfTree(tree);
        ours = base;
        theirs = base;
        for (std::size_t group = 0; group < base.size(); ++group) {
            const QString number = QString::number(group);
            std::vector<QString>& ourUrls = ours[group].urls;
            ourUrls.erase(ourUrls.begin() + 30);
            ourUrls.insert(ourUrls.begin() + 10, u"Ours" + number + u" https://ours.example/");
            theirs[group].urls[60] = u"Theirs" + number + u" https://theirs.example/";
        }
        for (std::size_t group = 0; group < 3; ++group)
            ours[group * 20].name += u"Renamed";
        std::rotate(ours.begin(), ours.begin() + 5, ours.begin() + 6);
        for (std::size_t group = 0; group < 10; ++group)
            std::swap(theirs[group * 9].urls[5], theirs[group * 9].urls[6]);
        theirs.back().name = QStringLiteral("Last");
    }

    store::ListContent base;
    store::ListContent ours;
    store::ListContent theirs;
};

void Merge(benchmark::State& state) {
    const DivergedLists lists;
    for (auto _ : state)
        benchmark::DoNotOptimize(store::MergeThreeWays(lists.base, lists.ours, lists.theirs));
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
    add("save: WriteListFile, 9900 nodes", Save);
    add("export: bookmarks HTML file of 9900 nodes", ExportHtml);
    add("import: bookmarks HTML file of 9900 nodes, placed in the tree", ImportHtml);
    add("floor: plain write and read of the bookmarks HTML file's bytes", PlainWriteAndRead);
    add("merge: two versions of 9900 nodes, 300 changes apart", Merge);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
