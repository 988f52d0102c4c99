/*
 * Copies a tree into plain values and turns those values into entry lines. ContentOfTree reads
 * each top-level row as a group and its children as URLs, keeping only their texts. EntryLinesOf
 * gives each item a key by its position, counting from 1.
 */
#include "store/ListContent.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"

namespace store {

ListContent ContentOfTree(const BookmarkTree& tree) {
    ListContent content;
    content.reserve(tree.rowCount());
    for (int row = 0; row < tree.rowCount(); ++row) {
        const BookmarkNode* group = tree.NodeAt(tree.index(row, 0));
        GroupContent groupContent{group->Text(), {}};
        groupContent.urls.reserve(group->Children().size());
        for (const BookmarkNode* url : group->Children())
            groupContent.urls.push_back(url->Text());
        content.push_back(std::move(groupContent));
    }
    return content;
}

QStringList EntryLinesOf(const ListContent& content) {
    QStringList lines;
    // One line per group plus one per URL, so the list allocates once: two groups with 3 and 1
    // URLs reserve 6 lines.
    qsizetype count = static_cast<qsizetype>(content.size());
    for (const GroupContent& group : content)
        count += static_cast<qsizetype>(group.urls.size());
    lines.reserve(count);
    for (std::size_t index = 0; index < content.size(); ++index)
        lines.append(EntryLine(GroupKey(static_cast<int>(index) + 1), content[index].name));
    for (std::size_t index = 0; index < content.size(); ++index) {
        const QString groupKey = GroupKey(static_cast<int>(index) + 1);
        const std::vector<QString>& urls = content[index].urls;
        for (std::size_t url = 0; url < urls.size(); ++url)
            lines.append(EntryLine(UrlKey(groupKey, static_cast<int>(url) + 1), urls[url]));
    }
    return lines;
}

} // namespace store
