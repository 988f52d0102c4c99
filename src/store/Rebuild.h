#pragma once

#include "store/BookmarkNode.h"

#include <QStringList>
#include <functional>

namespace store {

class BookmarkTree;

// Fills the tree anew from entry lines given in any order: the lines are sorted by key, and
// the groups and the URLs of each group get fresh gapless numbers, in the order in which they
// sorted. Reading stops at the first line that is empty after trimming or holds no separator.
// A URL line whose group is not among the lines is dropped. The keys have room for 99 groups
// and 99 URLs in each: the lines that sort after those are left out. Every node is a new
// bookmark, even where a text is the same as before. Gives the number of entry lines that are
// not in the tree: those past the limits, URLs without their group, and those at and after the
// line that ended the reading.
int RebuildTree(BookmarkTree& tree, const QStringList& rawLines);
// The same from `rows` lines that `lineAt` makes as the rebuild takes them, as a reader decodes
// them from a file's bytes: the lines are not all held twice, and none after the first line
// that ends the reading is made.
int RebuildTree(BookmarkTree& tree, qsizetype rows,
                const std::function<QString(qsizetype row)>& lineAt);
// The same from lines that each name the bookmark they stand for: a reload of the list passes
// on the identities of the bookmarks that are still there, so that a dialog about one of them
// still finds it.
using EntryLineAt = std::function<std::pair<QString, BookmarkId>(qsizetype row)>;
int RebuildKeepingBookmarks(BookmarkTree& tree, qsizetype rows, const EntryLineAt& lineAt);

// Rebuilds the tree from its own nodes, which closes the gaps that an added or removed node
// left in the numbers. Every node stays the bookmark it was.
void RenumberTree(BookmarkTree& tree);

} // namespace store
