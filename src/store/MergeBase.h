#pragma once

#include "store/ListContent.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace store {

class VersionRecords;

// The versions that this machine's list held before `tip`, newest first and `tip` among them,
// as far as its records lead (at most as many as they keep).
std::vector<QByteArray> VersionsBack(const VersionRecords& records, const QByteArray& tip);

// The base of a merge, and how many versions before `tip` it stands on this machine's way
// (VersionsBack); no age when nothing is known.
struct MergeBase {
    ListContent content;
    std::optional<int> age;
};

// The base against which another machine's version (`other`) merges with this machine's
// version `tip`: the last version that both had. This machine's records lead from `tip` back to
// the version that it last knew the other machine to hold (`shared`); the other machine may
// have taken some of the versions after it in since. The base is the newest of them whose every
// change `other` holds too, starting from `shared`: never a version the other machine may not
// have had, whose additions would pass for its deletions. Without a record of `tip` nothing is
// known of the two versions' past, and the base is empty: the merge then adds what is missing
// and deletes nothing.
MergeBase MergeBaseFor(const VersionRecords& records, const QByteArray& tip,
                       const std::optional<QByteArray>& shared, const ListContent& other);

// Whether `other` may be a version made from `to`: it holds none of what `to` removed from
// `from` (URLs, and groups deleted or renamed). One that holds such an item was not made from
// `to`, unless it added the item anew.
bool MayHoldChangesOf(const ListContent& from, const ListContent& to, const ListContent& other);

} // namespace store
