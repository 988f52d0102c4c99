#pragma once

#include "store/BookmarkNode.h"
#include "store/Keys.h"

#include <QCollator>
#include <vector>

namespace store {

// An entry line as read, with its key and text, and the bookmark it stands for when it was made
// from a node.
struct WorkLine {
    QString line;
    Entry entry;
    BookmarkId identity = NewBookmark;
};

// Orders lines the way a sorted list box keeps them: whole lines compared without regard to
// case, in the collation of the user's locale; lines that compare equal keep the order in
// which they came.
void SortWorkLines(std::vector<WorkLine>& lines);

// The collation of the work lines.
const QCollator& WorkListCollator();

} // namespace store
