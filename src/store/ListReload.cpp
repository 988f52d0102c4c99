#include "store/ListReload.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"

#include <QHash>
#include <deque>

namespace store {
namespace {

// Takes identities from a list of bookmarks by their texts: the one at the same place first, as
// most of a list is where it was, else the first one left of that text.
class IdentitiesByText {
public:
    void Add(const QString& text, BookmarkId id) {
        texts_.push_back(text);
        ids_.push_back(id);
    }

    BookmarkId Take(std::size_t place, const QString& text) {
        if (place < texts_.size() && ids_[place] != NewBookmark && texts_[place] == text)
            return std::exchange(ids_[place], NewBookmark);
        if (byText_.empty()) {
            for (std::size_t index = 0; index < texts_.size(); ++index)
                byText_[texts_[index]].push_back(index);
        }
        std::deque<std::size_t>& places = byText_[text];
        while (!places.empty()) {
            const BookmarkId id = std::exchange(ids_[places.front()], NewBookmark);
            places.pop_front();
            if (id != NewBookmark)
                return id;
        }
        return NewBookmark;
    }

private:
    std::vector<QString> texts_;
    std::vector<BookmarkId> ids_;
    QHash<QString, std::deque<std::size_t>> byText_;
};

// The tree's groups by name, each with the identities of its URLs.
struct TreeIdentities {
    explicit TreeIdentities(const BookmarkTree& tree) {
        for (int row = 0; row < tree.rowCount(); ++row) {
            const BookmarkNode& group = *tree.NodeAt(tree.index(row, 0));
            groups.Add(group.Text(), group.Id());
            IdentitiesByText& urls = urlsOfGroup[group.Id()];
            for (const BookmarkNode* url : group.Children())
                urls.Add(url->Text(), url->Id());
        }
    }

    IdentitiesByText groups;
    QHash<BookmarkId, IdentitiesByText> urlsOfGroup;
};

} // namespace

ListContent ContentOfListBytes(QByteArrayView bytes, int* leftOut) {
    BookmarkTree tree;
    const int left = RebuildTree(tree, ListLinesOfBytes(bytes));
    if (leftOut != nullptr)
        *leftOut = left;
    return ContentOfTree(tree);
}

// The content is in order already: its nodes are added as they are, as one change that views
// learn of at the end, without the sort of a rebuild.
int ReplaceKeepingView(BookmarkTree& tree, const ListContent& content) {
    TreeIdentities identities(tree);
    std::vector<BookmarkId> expanded;
    for (int row = 0; row < tree.rowCount(); ++row) {
        const BookmarkNode& group = *tree.NodeAt(tree.index(row, 0));
        if (group.Expanded())
            expanded.push_back(group.Id());
    }
    const BookmarkNode* selected = tree.SelectedItem();
    const BookmarkId selectedId = selected == nullptr ? NewBookmark : selected->Id();

    const std::size_t groupCount = std::min<std::size_t>(content.size(), MaxNumber);
    int leftOut = 0;
    std::size_t nodeCount = groupCount;
    for (std::size_t group = 0; group < content.size(); ++group) {
        const std::size_t urls = content[group].urls.size();
        const std::size_t kept = group < groupCount ? std::min<std::size_t>(urls, MaxNumber) : 0;
        nodeCount += kept;
        leftOut += static_cast<int>(urls - kept) + (group < groupCount ? 0 : 1);
    }

    tree.BeginRebuild();
    tree.Clear();
    tree.Reserve(static_cast<int>(nodeCount), static_cast<int>(groupCount));
    std::vector<QString> groupKeys;
    std::vector<BookmarkId> groupIds;
    for (std::size_t group = 0; group < groupCount; ++group) {
        groupKeys.push_back(GroupKey(static_cast<int>(group) + 1));
        groupIds.push_back(identities.groups.Take(group, content[group].name));
        tree.AddRoot(groupKeys.back(), content[group].name, groupIds.back());
    }
    for (std::size_t group = 0; group < groupCount; ++group) {
        const std::vector<QString>& urls = content[group].urls;
        const auto found = identities.urlsOfGroup.find(groupIds[group]);
        for (std::size_t url = 0; url < std::min<std::size_t>(urls.size(), MaxNumber); ++url) {
            const BookmarkId id =
                found == identities.urlsOfGroup.end() ? NewBookmark : found->Take(url, urls[url]);
            tree.AddChild(groupKeys[group], UrlKey(groupKeys[group], static_cast<int>(url) + 1),
                          urls[url], id);
        }
    }
    tree.EndRebuild();

    for (const BookmarkId id : expanded) {
        if (BookmarkNode* node = tree.Find(id))
            tree.SetExpanded(*node, true);
    }
    if (BookmarkNode* node = tree.Find(selectedId))
        tree.Select(*node);
    return leftOut;
}

} // namespace store
