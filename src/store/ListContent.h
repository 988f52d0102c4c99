#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The bookmark list as plain values, apart from any tree: what two versions of the list file
// are compared and merged as.
namespace store {

class BookmarkTree;

// A list as groups in order, each with its URL nodes' whole texts in order ("Name http://...").
struct GroupContent {
    QString name;
    std::vector<QString> urls;
    bool operator==(const GroupContent&) const = default;
};
using ListContent = std::vector<GroupContent>;

// The groups in the tree's order, each with its URLs in their order.
ListContent ContentOfTree(const BookmarkTree& tree);
// The entry lines of the content in the order that a saved list holds them: the group lines,
// then the URL lines group by group. RebuildTree turns them into exactly this content when it
// fits the key scheme's limits.
QStringList EntryLinesOf(const ListContent& content);

} // namespace store
