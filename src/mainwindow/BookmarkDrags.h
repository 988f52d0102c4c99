#pragma once

#include "store/BookmarkNode.h"

#include <optional>

class QMimeData;

namespace mainwindow {

// What a URL dragged out of the tree carries: the address and its website name as browsers and
// file managers take a link, and which bookmark of this program it is.
QMimeData* DragDataOf(const store::BookmarkNode& url);

// The bookmark that a drag of this program's own tree carries; nothing for a drag from
// elsewhere, another program's tree too, which holds none of this one's bookmarks.
std::optional<store::BookmarkId> OwnDraggedUrl(const QMimeData& data);

} // namespace mainwindow
