#pragma once

#include "store/ListContent.h"

#include <QByteArrayView>

namespace store {

class BookmarkTree;

// The content of a list file's bytes, as a load would fill the tree with it; `leftOut`, when
// given, gets the number of entry lines that the load leaves out.
ListContent ContentOfListBytes(QByteArrayView bytes, int* leftOut = nullptr);

// Puts the content in the tree's place as one rebuild, as a reload of the list does: every
// bookmark that is still there stays the same bookmark (a dialog about it still finds it), the
// unfolded groups stay unfolded, and the selection stays where it still exists. Gives the number
// of entries that the limits leave out.
int ReplaceKeepingView(BookmarkTree& tree, const ListContent& content);

} // namespace store
