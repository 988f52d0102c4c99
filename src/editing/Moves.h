#pragma once

#include <QString>
#include <optional>

namespace store {
class BookmarkTree;
}

// Move Up and Move Down: a URL changes places with its neighbour in its group, a group with
// the neighbouring group, together with all URLs of both.
namespace editing {

// Each returns the text that the URL bar shows after a group exchange: the first URL of the
// first group, when there is one.
std::optional<QString> MoveUp(store::BookmarkTree& tree);
std::optional<QString> MoveDown(store::BookmarkTree& tree);

} // namespace editing
