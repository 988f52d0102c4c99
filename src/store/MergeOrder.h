#pragma once

#include "store/MergeMatching.h"

#include <QString>
#include <vector>

namespace store::merging {

// The ids of the items that stay (`stays`, by id) in the merged list's order. A side that put the
// base's items in another order leads and the other follows; when both did, or neither, the side
// that `oursFirst` names leads: a choice that the caller makes from the contents alone, so that
// it does not depend on which side is ours. The leading side's items stand in its order. Each
// other item stands after the item that precedes it on its side (or first, when none does);
// where both sides added after the same item, the run whose first text (`textOf`, by id) sorts
// first comes first.
std::vector<int> MergedOrder(const MatchedSides& sides, const std::vector<bool>& stays,
                             const std::vector<QString>& textOf, bool oursFirst);

} // namespace store::merging
