#include "mainwindow/EditMenuState.h"

#include "store/BookmarkNode.h"
#include "store/Keys.h"

namespace mainwindow {

EditItemStates EditItemStatesFor(const store::BookmarkNode* selected) {
    if (selected == nullptr)
        return {};
    const bool url = store::IsUrlKey(selected->Key());
    return {.addUrl = !url,
            .addGroup = !url,
            .rename = true,
            .remove = true,
            .copy = url,
            .moveUp = true,
            .moveDown = true};
}

} // namespace mainwindow
