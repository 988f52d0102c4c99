// The find at the key scheme's limit, 99 groups of 99 URLs: the matches of each character as
// it is typed, beside the floor of a plain case-insensitive substring scan of the same texts for
// the same typed texts. The folded texts are made once per change of the list, measured apart.

#include "FullList.h"
#include "RatioReporter.h"
#include "find/BookmarkFinder.h"
#include "store/BookmarkTree.h"
#include "store/Rebuild.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const char* const TypingName = "find: the matches of each typed character of \"site42 exam\"";
const char* const FloorName = "floor: case-insensitive substring scan for the same texts";
const char* const IndexName = "find: folding the texts of 9801 URLs, once per change";

// What the user types, one character at a time.
QStringList TypedTexts() {
    const QString typed = QStringLiteral("site42 exam");
    QStringList texts;
    for (qsizetype length = 1; length <= typed.size(); ++length)
        texts.append(typed.first(length));
    return texts;
}

struct FullTree {
    FullTree() { store::RebuildTree(tree, bench::ShuffledFullListLines()); }
    store::BookmarkTree tree;
};

void CountCharacters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * TypedTexts().size());
}

void Typing(benchmark::State& state) {
    FullTree full;
    find::BookmarkFinder finder(full.tree);
    finder.Matches(u"x");
    const QStringList typed = TypedTexts();
    for (auto _ : state) {
        for (const QString& text : typed)
            benchmark::DoNotOptimize(finder.Matches(text));
    }
    CountCharacters(state);
}

void Floor(benchmark::State& state) {
    FullTree full;
    QStringList texts;
    std::vector<const store::BookmarkNode*> nodes;
    for (int index = 1; index <= full.tree.Count(); ++index) {
        const store::BookmarkNode* node = full.tree.Item(index);
        if (node->Parent() != nullptr) {
            texts.append(node->Parent()->Text() + u' ' + node->Text());
            nodes.push_back(node);
        }
    }
    const QStringList typed = TypedTexts();
    for (auto _ : state) {
        for (const QString& text : typed) {
            std::vector<const store::BookmarkNode*> matches;
            for (qsizetype at = 0; at < texts.size(); ++at) {
                if (texts[at].contains(text, Qt::CaseInsensitive))
                    matches.push_back(nodes[static_cast<std::size_t>(at)]);
            }
            benchmark::DoNotOptimize(matches);
        }
    }
    CountCharacters(state);
}

void Index(benchmark::State& state) {
    FullTree full;
    for (auto _ : state) {
        find::BookmarkFinder finder(full.tree);
        benchmark::DoNotOptimize(finder.Matches(u"x"));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark(TypingName, Typing)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(FloorName, Floor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(IndexName, Index)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter({{TypingName, FloorName, "at most 3; each character under 5 ms"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
