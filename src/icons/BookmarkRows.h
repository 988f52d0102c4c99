#pragma once

#include <QStringList>
#include <optional>

class QModelIndex;

namespace store {
class BookmarkTree;
}

namespace icons {

// The address of a row of the bookmark tree or of the find's matches: the groups' rows are at
// the top, each URL's below its group, its text the website name and the address.
std::optional<QString> BookmarkRowAddress(const QModelIndex& index);

// The address of every URL of the tree, each once, in the tree's order.
QStringList UrlAddresses(const store::BookmarkTree& tree);

} // namespace icons
