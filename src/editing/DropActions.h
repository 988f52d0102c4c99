#pragma once

#include "editing/DroppedLinks.h"
#include "store/BookmarkNode.h"

namespace store {
class BookmarkTree;
}

// What a drop on the tree does to it. A node dropped on stands for its group: a URL's group, or
// the group itself.
namespace editing {

// Whether the group of `target` takes one more URL: the key scheme's 99 do not grow.
bool GroupTakesAnotherUrl(const store::BookmarkNode& target);

// Adds a dropped link as the last URL of the target's group, as Add URL adds a typed one, and
// shows the group unfolded. False when nothing was added.
bool AddDroppedLink(store::BookmarkTree& tree, store::BookmarkNode& target,
                    const DroppedLink& link);

// A URL of the tree dragged onto another group goes to that group's end; dragged onto a URL of
// its own group, it moves there one place at a time, as Move Up and Move Down move it. The
// moved bookmark stays selected. False when nothing moved.
bool MoveDraggedUrl(store::BookmarkTree& tree, store::BookmarkId dragged,
                    store::BookmarkNode& target);

} // namespace editing
