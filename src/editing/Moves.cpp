#include "editing/Moves.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/WorkLines.h"

namespace editing {
namespace {

// The URL keeps its key, so its place; the bookmarks change places, and the moved one stays
// selected.
void ExchangeTexts(store::BookmarkTree& tree, store::BookmarkNode& selected,
                   store::BookmarkNode& neighbour) {
    tree.ExchangeBookmarks(selected, neighbour);
    tree.Select(neighbour);
}

// The two groups exchange their keys, and the URLs of each the group part of theirs; the tree
// is then filled again in key order without renumbering, every node as the bookmark it was.
// Only the four leading characters of a key change, never a text, even one that holds a group
// key. Each line is split at the separator again, so a text ends at a separator in it, as it
// would when the list is read at the next start.
std::optional<QString> GroupExchange(store::BookmarkTree& tree, const QString& ownKey,
                                     const QString& otherKey) {
    std::vector<store::WorkLine> groupLines;
    std::vector<store::WorkLine> urlLines;
    for (int index = 1; index <= tree.Count(); ++index) {
        const store::BookmarkNode& node = *tree.Item(index);
        QString key = node.Key();
        const QString group = store::GroupPart(key);
        if (group == ownKey)
            key = otherKey + key.mid(group.size());
        else if (group == otherKey)
            key = ownKey + key.mid(group.size());
        std::optional<store::WorkLine> line =
            store::ToWorkLine(store::EntryLine(key, node.Text()), node.Id());
        // The kind goes by the key, as in a rebuild, so that a group whose name holds a space
        // keeps its place and its URLs.
        (store::IsUrlKey(key) ? urlLines : groupLines).push_back(std::move(*line));
    }
    store::SortWorkLines(groupLines);
    store::SortWorkLines(urlLines);

    tree.BeginRebuild();
    tree.Clear();
    for (const store::WorkLine& group : groupLines)
        tree.AddRoot(group.Key().toString(), group.text, group.identity);
    for (const store::WorkLine& url : urlLines) {
        const QString key = url.Key().toString();
        tree.AddChild(store::GroupPart(key), key, url.text, url.identity);
    }
    tree.EndRebuild();

    if (tree.Count() < 2)
        return std::nullopt;
    store::BookmarkNode& firstGroup = *tree.Item(1);
    tree.SetExpanded(firstGroup, true);
    if (const store::BookmarkNode* firstUrl = tree.FirstChild(firstGroup))
        return firstUrl->Text();
    return std::nullopt;
}

int UrlNumber(const QString& key) {
    const std::optional<store::KeyNumbers> numbers = store::NumbersOfKey(key);
    return numbers ? numbers->url : 0;
}

} // namespace

std::optional<QString> MoveUp(store::BookmarkTree& tree) {
    store::BookmarkNode* selected = tree.SelectedItem();
    if (selected == nullptr)
        return std::nullopt;
    store::BookmarkNode* previous = tree.PreviousSibling(*selected);
    if (store::IsUrlKey(selected->Key())) {
        if (UrlNumber(selected->Key()) > 1 && previous != nullptr)
            ExchangeTexts(tree, *selected, *previous);
        return std::nullopt;
    }
    if (selected->Index() < 2 || previous == nullptr)
        return std::nullopt;
    return GroupExchange(tree, selected->Key(), previous->Key());
}

std::optional<QString> MoveDown(store::BookmarkTree& tree) {
    store::BookmarkNode* selected = tree.SelectedItem();
    if (selected == nullptr)
        return std::nullopt;
    if (store::IsUrlKey(selected->Key())) {
        store::BookmarkNode* next = tree.Item(selected->Index() + 1);
        if (next != nullptr && store::GroupPart(next->Key()) == store::GroupPart(selected->Key()))
            ExchangeTexts(tree, *selected, *next);
        return std::nullopt;
    }
    store::BookmarkNode* next = tree.NextSibling(*selected);
    if (next == nullptr)
        return std::nullopt;
    return GroupExchange(tree, selected->Key(), next->Key());
}

} // namespace editing
