#pragma once

namespace store {
class BookmarkNode;
}

namespace mainwindow {

// Which Edit menu items can be chosen, by what is selected in the tree.
struct EditItemStates {
    bool addUrl = false;
    bool addGroup = true;
    bool rename = false;
    bool remove = false;
    bool copy = false;
    bool moveUp = false;
    bool moveDown = false;

    bool operator==(const EditItemStates&) const = default;
};

EditItemStates EditItemStatesFor(const store::BookmarkNode* selected);

} // namespace mainwindow
