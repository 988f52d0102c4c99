#pragma once

#include <QString>

namespace store {
class BookmarkTree;
}

namespace support {

// What every rebuilt tree holds to, whatever lines it was rebuilt from: the first of these
// rules that the tree breaks, or the empty string when it keeps them all.
// - At most 99 groups, and at most 99 URLs in a group, as the keys have two digits.
// - The groups at the root are numbered 01, 02, ... in the order shown, and the URLs of each
//   group likewise, so every key is unique.
// - Each URL node hangs under the group that its key names, and has no children.
// - Collection order is the groups as shown, then the URLs of each group as shown.
// - No text holds the separator, and no group is expanded.
QString BrokenInvariant(const store::BookmarkTree& tree);

} // namespace support
