/*
 * Makes the entry lines the benchmarks load, groups first, then each group's URLs. A shuffled copy
 * is built once and kept for every later caller. SortFloor times only the collated sort of a fresh
 * copy of it.
 */
#include "FullList.h"

#include "store/Keys.h"
#include "store/WorkLines.h"

#include <algorithm>
#include <random>

namespace bench {

using namespace Qt::StringLiterals;

QStringList ListLines(int groups) {
    QStringList lines;
    // One line per group plus store::MaxNumber URL lines each: 99 groups give 99 × 100 = 9900.
    lines.reserve(groups * (1 + store::MaxNumber));
    for (int group = 1; group <= groups; ++group)
        lines.append(store::EntryLine(store::GroupKey(group), u"Group%1"_s.arg(group)));
    for (int group = 1; group <= groups; ++group) {
        const QString groupKey = store::GroupKey(group);
        for (int url = 1; url <= store::MaxNumber; ++url) {
            lines.append(
                store::EntryLine(store::UrlKey(groupKey, url),
                                 u"Site%1-%2 https://site%1-%2.example/"_s.arg(group).arg(url)));
        }
    }
    return lines;
}

const QStringList& ShuffledFullListLines() {
    static const QStringList lines = [] {
        QStringList shuffled = ListLines(store::MaxNumber);
        // A fixed seed gives the same order on every run with the same standard library, so the
        // figures can be compared.
        std::mt19937 random(20240229);
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        return shuffled;
    }();
    return lines;
}

void SortFloor(benchmark::State& state) {
    const QCollator& collator = store::WorkListCollator();
    for (auto _ : state) {
        state.PauseTiming();
        QStringList lines = ShuffledFullListLines();
        // The copy shares its data with the kept list; without this, the timed begin() would copy
        // all 9900 strings first.
        lines.detach();
        state.ResumeTiming();
        std::sort(lines.begin(), lines.end(),
                  [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(lines.constData());
    }
    // One item for each sorted line, so the rate is lines per second.
    state.SetItemsProcessed(state.iterations() * ShuffledFullListLines().size());
}

} // namespace bench
