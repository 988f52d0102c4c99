#pragma once

namespace store {

class BookmarkTree;

// The small list that a first start begins with: four groups, three well-known sites.
void AddDefaultList(BookmarkTree& tree);

} // namespace store
