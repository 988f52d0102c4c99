#include "store/ListReload.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"

#include <QHash>
#include <deque>

namespace store {
namespace {

// The identities of the tree's bookmarks by what they are: a group by its name, a URL by its
// group's name and its text. A name that occurs twice hands out its identities in tree order.
class Identities {
public:
    explicit Identities(const BookmarkTree& tree) {
        for (int index = 1; index <= tree.Count(); ++index) {
            const BookmarkNode& node = *tree.Item(index);
            const BookmarkNode* group = node.Parent();
            ids_[group == nullptr ? Of(node.Text()) : Of(group->Text(), node.Text())].push_back(
                node.Id());
        }
    }

    BookmarkId Take(const QString& what) {
        const auto found = ids_.find(what);
        if (found == ids_.end() || found->empty())
            return NewBookmark;
        const BookmarkId id = found->front();
        found->pop_front();
        return id;
    }

    static QString Of(const QString& group) { return group; }
    static QString Of(const QString& group, const QString& url) { return group + u'\n' + url; }

private:
    QHash<QString, std::deque<BookmarkId>> ids_;
};

} // namespace

ListContent ContentOfListBytes(QByteArrayView bytes, int* leftOut) {
    BookmarkTree tree;
    const int left = RebuildTree(tree, ListLinesOfBytes(bytes));
    if (leftOut != nullptr)
        *leftOut = left;
    return ContentOfTree(tree);
}

int ReplaceKeepingView(BookmarkTree& tree, const ListContent& content) {
    Identities identities(tree);
    std::vector<BookmarkId> expanded;
    for (int index = 1; index <= tree.Count(); ++index) {
        if (tree.Item(index)->Expanded())
            expanded.push_back(tree.Item(index)->Id());
    }
    const BookmarkNode* selected = tree.SelectedItem();
    const BookmarkId selectedId = selected == nullptr ? NewBookmark : selected->Id();

    std::vector<std::pair<QString, BookmarkId>> lines;
    int leftOut = 0;
    for (std::size_t group = 0; group < content.size(); ++group) {
        const GroupContent& entry = content[group];
        if (group >= MaxNumber) {
            leftOut += 1 + static_cast<int>(entry.urls.size());
            continue;
        }
        const QString groupKey = GroupKey(static_cast<int>(group) + 1);
        lines.emplace_back(EntryLine(groupKey, entry.name),
                           identities.Take(Identities::Of(entry.name)));
        for (std::size_t url = 0; url < entry.urls.size(); ++url) {
            if (url >= MaxNumber) {
                ++leftOut;
                continue;
            }
            lines.emplace_back(
                EntryLine(UrlKey(groupKey, static_cast<int>(url) + 1), entry.urls[url]),
                identities.Take(Identities::Of(entry.name, entry.urls[url])));
        }
    }
    leftOut += RebuildKeepingBookmarks(tree, static_cast<qsizetype>(lines.size()),
                                       [&](qsizetype row) { return lines[row]; });
    for (const BookmarkId id : expanded) {
        if (BookmarkNode* node = tree.Find(id))
            tree.SetExpanded(*node, true);
    }
    if (BookmarkNode* node = tree.Find(selectedId))
        tree.Select(*node);
    return leftOut;
}

} // namespace store
