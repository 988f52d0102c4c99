#pragma once

#include "store/ListContent.h"

#include <vector>

namespace store::merging {

// Finds the base groups that a side renamed, in `baseGroups` (the base group that each group of
// the side is, or NotInBase). A base group that the side lacks by name was renamed to a new group
// of the side (one whose name the base lacks) that holds at least half of its URLs, the most of
// them where several do; an empty base group, to an empty new group at its place in the list.
void MatchRenamedGroups(const ListContent& base, const ListContent& side,
                        std::vector<int>& baseGroups);

} // namespace store::merging
