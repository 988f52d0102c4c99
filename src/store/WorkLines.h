#pragma once

#include "store/BookmarkNode.h"
#include "store/Keys.h"

#include <QCollator>
#include <optional>
#include <vector>

namespace store {

// An entry line as read, with its key and text, and the bookmark it stands for when it was made
// from a node. The key is kept as the length of the line's part that it is, so that a rebuild of
// a full list makes no copy of ten thousand keys.
struct WorkLine {
    QString line;
    qsizetype keyLength = 0;
    QString text;
    BookmarkId identity = NewBookmark;
    // Where the text stands in the line, as it was found when the line was read.
    qsizetype textStart = 0;
    qsizetype textLength = 0;

    QStringView Key() const { return QStringView(line).first(keyLength); }
};
// The work line of an entry line, or nothing for a line without a separator.
std::optional<WorkLine> ToWorkLine(QString line, BookmarkId identity = NewBookmark);

// Orders lines the way a sorted list box keeps them: whole lines compared without regard to
// case, in the collation of the user's locale; lines that compare equal keep the order in
// which they came.
void SortWorkLines(std::vector<WorkLine>& lines);

// The collation of the work lines.
const QCollator& WorkListCollator();

} // namespace store
