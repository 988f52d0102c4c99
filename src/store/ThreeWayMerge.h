#pragma once

#include "store/ListContent.h"

// The merge of two versions of the list that were changed apart, on two machines that share the
// list file, against the last version that both had. Two machines that merge the same versions,
// each with its own as "ours", get the same list.
namespace store {

struct MergedList {
    ListContent content;
    // Entries of either side that the limits (99 groups, 99 URLs in a group) kept out.
    int leftOut = 0;
};

// base: the last version both sides shared; ours and theirs: the two changed versions. Groups
// are told apart by their names, URLs by their whole texts within their group: an edit is the
// old entry deleted and a new one added. Both sides' additions are kept where they were made,
// a deletion holds unless the other side changed the entry, and a side's new order holds unless
// the other side reordered too. The same arguments with the sides swapped give the same list.
MergedList MergeThreeWays(const ListContent& base, const ListContent& ours,
                          const ListContent& theirs);

} // namespace store
