#include "store/BookmarkPlacement.h"

#include "store/BookmarkText.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"

#include <QHash>
#include <QSet>

namespace store {
namespace {

struct Group {
    QString name;
    QStringList texts;
    // The addresses of the texts, which only a merge looks up.
    QSet<QString> urls;
};

// A name as the tree keeps names: no spaces, and nothing that would break its entry line.
QString CleanName(const QString& name) {
    return OneLineText(WithoutSpaces(name));
}

// The URL as the add command keeps it, or nothing when a list file can't hold it: a line break
// or another control character would split or corrupt its entry line, and the separator would
// cut it. Dropping them instead would make another address.
std::optional<QString> FittingUrl(const QString& url) {
    if (!FitsOneLine(url))
        return std::nullopt;
    return TrimSpaces(url);
}

std::vector<Group> GroupsOf(const BookmarkTree& tree) {
    std::vector<Group> groups;
    for (int index = 1; index <= tree.Count(); ++index) {
        const BookmarkNode& node = *tree.Item(index);
        if (node.Parent() != nullptr)
            continue;
        Group group{node.Text(), {}, {}};
        group.texts.reserve(static_cast<qsizetype>(node.Children().size()));
        for (const BookmarkNode* url : node.Children())
            group.texts.append(url->Text());
        groups.push_back(std::move(group));
    }
    return groups;
}

enum class SameName { NewGroup, Merge };

Placement Place(std::vector<Group>& groups, const std::vector<BookmarkFolder>& folders,
                SameName sameName) {
    Placement placement;
    QHash<QString, std::size_t> byName;
    if (sameName == SameName::Merge) {
        for (std::size_t index = 0; index < groups.size(); ++index)
            byName.insert(groups[index].name, index);
    }
    for (const BookmarkFolder& folder : folders) {
        const QString name = CleanName(folder.name);
        auto found = byName.constFind(name);
        if (found == byName.constEnd()) {
            if (groups.size() >= MaxNumber) {
                placement.leftOut += static_cast<int>(folder.bookmarks.size());
                continue;
            }
            groups.push_back({name, {}, {}});
            ++placement.groupsAdded;
            if (sameName == SameName::Merge)
                found = byName.insert(name, groups.size() - 1);
        }
        Group& group = found == byName.constEnd() ? groups.back() : groups[*found];
        for (const platform::BrowserBookmark& bookmark : folder.bookmarks) {
            const std::optional<QString> url = FittingUrl(bookmark.url);
            if (!url) {
                ++placement.leftOut;
            } else if (sameName == SameName::Merge && group.urls.contains(*url)) {
                ++placement.alreadyThere;
            } else if (group.texts.size() >= MaxNumber) {
                ++placement.leftOut;
            } else {
                group.texts.append(UrlText(CleanName(bookmark.title), *url));
                // Only a merge looks for an address again.
                if (sameName == SameName::Merge)
                    group.urls.insert(*url);
                ++placement.urlsAdded;
            }
        }
    }
    return placement;
}

// Fills the tree with the groups as one change, numbered in their order.
void Fill(BookmarkTree& tree, const std::vector<Group>& groups) {
    qsizetype nodeCount = static_cast<qsizetype>(groups.size());
    for (const Group& group : groups)
        nodeCount += group.texts.size();
    tree.BeginRebuild();
    tree.Clear();
    tree.Reserve(static_cast<int>(nodeCount), static_cast<int>(groups.size()));
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (BookmarkNode* added = tree.AddGroup(static_cast<int>(index) + 1, groups[index].name))
            tree.ReserveChildren(*added, static_cast<int>(groups[index].texts.size()));
    }
    for (std::size_t index = 0; index < groups.size(); ++index) {
        int urlNumber = 0;
        for (const QString& text : groups[index].texts)
            tree.AddUrl(static_cast<int>(index) + 1, ++urlNumber, WithoutTrailingSpaces(text));
    }
    tree.EndRebuild();
}

} // namespace

Placement ReplaceWithFolders(BookmarkTree& tree, const std::vector<BookmarkFolder>& folders) {
    std::vector<Group> groups;
    const Placement placement = Place(groups, folders, SameName::NewGroup);
    Fill(tree, groups);
    return placement;
}

Placement MergeFolders(BookmarkTree& tree, const std::vector<BookmarkFolder>& folders) {
    std::vector<Group> groups = GroupsOf(tree);
    for (Group& group : groups) {
        for (const QString& text : group.texts)
            group.urls.insert(AfterWebsiteName(text).toString());
    }
    const Placement placement = Place(groups, folders, SameName::Merge);
    if (placement.urlsAdded > 0 || placement.groupsAdded > 0)
        Fill(tree, groups);
    return placement;
}

std::vector<BookmarkFolder> FoldersOfTree(const BookmarkTree& tree) {
    std::vector<BookmarkFolder> folders;
    for (const Group& group : GroupsOf(tree)) {
        BookmarkFolder folder{group.name, {}};
        folder.bookmarks.reserve(group.texts.size());
        for (const QString& text : group.texts)
            folder.bookmarks.push_back(
                {WebsiteNameOf(text).toString(), AfterWebsiteName(text).toString()});
        folders.push_back(std::move(folder));
    }
    return folders;
}

} // namespace store
