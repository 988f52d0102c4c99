#pragma once

#include "store/BookmarksHtml.h"

// Places the folders of a bookmarks file in the bookmark tree, and takes the tree's groups out
// as folders. Each folder becomes a group, each bookmark a URL whose text is its title and its
// URL; names lose their spaces, as the add commands' names do.
namespace store {

class BookmarkTree;

struct Placement {
    int urlsAdded = 0;
    int groupsAdded = 0;
    // URLs that the group already held, when merging.
    int alreadyThere = 0;
    // Bookmarks that found no place: past the 99 groups or the 99 URLs of a group, or with a
    // URL that a list file can't hold (a line break or another control character).
    int leftOut = 0;
};

// Fills the tree anew from the folders, in their order.
Placement ReplaceWithFolders(BookmarkTree& tree, const std::vector<BookmarkFolder>& folders);

// Adds the folders' groups after the tree's own. A folder whose name a group already has goes
// into that group, which then takes only the URLs that it does not hold yet.
Placement MergeFolders(BookmarkTree& tree, const std::vector<BookmarkFolder>& folders);

// The groups of the tree as folders, each URL as a bookmark whose title is its website name.
std::vector<BookmarkFolder> FoldersOfTree(const BookmarkTree& tree);

} // namespace store
