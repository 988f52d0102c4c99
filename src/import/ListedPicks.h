#pragma once

class QListWidget;

namespace store {
class BookmarkTree;
}

namespace importing {

// Marks the entries whose address the list has already: greyed, in italics, with a tip that
// says where. They can still be picked.
void MarkListedPicks(QListWidget& list, const store::BookmarkTree& tree, bool fromFavorites);

} // namespace importing
