#pragma once

#include <QStringList>
#include <benchmark/benchmark.h>

// The list at the key scheme's limit that the benchmarks work on, 99 groups of 99 URLs, and the
// floor that their figures are set beside.
namespace bench {

// Groups of 99 URLs each, as entry lines in the order the program writes them: the groups, then
// the URLs group by group.
QStringList ListLines(int groups);

// The full list's lines in a fixed random order, as a hand-edited file may hold them.
const QStringList& ShuffledFullListLines();

// One sort of the shuffled lines with the work lines' collation: no rebuild of the tree can be
// quicker than that.
inline const char* const SortFloorName = "floor: std::sort of 9900 shuffled lines, same collation";
void SortFloor(benchmark::State& state);

} // namespace bench
