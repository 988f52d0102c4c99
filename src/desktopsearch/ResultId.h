#pragma once

#include <QString>
#include <QStringView>

namespace store {
class BookmarkNode;
class BookmarkTree;
} // namespace store

namespace desktopsearch {

// A search result's id: the bookmark's identity and its address. The desktop hands it back
// later, when the tree may have changed or another Tarnwick may answer, so the id leads to a
// bookmark of the tree only where that bookmark still holds the address; an id that a caller
// made up can't open anything that is not in the list.
QString ResultIdOf(const store::BookmarkNode& url);

// The URL node that the id stands for: the same bookmark while it keeps its address, otherwise
// the first URL in collection order with that address; null when no URL holds it.
const store::BookmarkNode* BookmarkOfResultId(const store::BookmarkTree& tree, QStringView id);

} // namespace desktopsearch
