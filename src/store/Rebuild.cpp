#include "store/Rebuild.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/WorkLines.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace store {
namespace {

struct ReadLines {
    std::vector<WorkLine> groups;
    std::vector<WorkLine> urls;
};

// A node to place: its new key, its text and the bookmark it stands for.
struct Placed {
    QString key;
    QString text;
    BookmarkId identity;
};

// The raw line at `row` and the bookmark it stands for.
using RawLineAt = std::function<std::pair<QString, BookmarkId>(qsizetype row)>;

ReadLines ReadEntryLines(qsizetype rows, const RawLineAt& rawLineAt) {
    ReadLines read;
    // Room for a full list from the start: growing the vectors step by step would move ten
    // thousand lines, and touch fresh memory, several times over. Reading may stop early, so a
    // long file gets no more than that.
    read.groups.reserve(std::min<qsizetype>(rows, MaxNumber));
    read.urls.reserve(std::min<qsizetype>(rows, MaxNumber * MaxNumber));
    for (qsizetype row = 0; row < rows; ++row) {
        auto [raw, identity] = rawLineAt(row);
        QString line = TrimSpaces(raw);
        std::optional<Entry> entry = SplitEntryLine(line);
        if (!entry)
            break;
        (IsUrlKey(entry->key) ? read.urls : read.groups)
            .push_back({std::move(line), std::move(*entry), identity});
    }
    SortWorkLines(read.groups);
    SortWorkLines(read.urls);
    return read;
}

void Rebuild(BookmarkTree& tree, qsizetype rows, const RawLineAt& rawLineAt) {
    const ReadLines read = ReadEntryLines(rows, rawLineAt);

    QHash<QString, std::vector<const WorkLine*>> urlsByGroupPart;
    for (const WorkLine& url : read.urls)
        urlsByGroupPart[GroupPart(url.entry.key)].push_back(&url);

    // The keys have room for 99 groups and for 99 URLs in each; the lines that sort after those
    // are left out, as an edit refuses a 100th. Placing them would only repeat keys, and as each
    // group line takes a copy of every URL line of its key, a file of many lines of one key
    // would make copies by the square of its size.
    std::vector<Placed> groups;
    std::vector<Placed> urls;
    groups.reserve(read.groups.size());
    urls.reserve(read.urls.size());
    for (const WorkLine& group : read.groups) {
        const int groupNumber = static_cast<int>(groups.size()) + 1;
        if (groupNumber > MaxNumber)
            break;
        const QString groupKey = GroupKey(groupNumber);
        groups.push_back({groupKey, group.entry.text, group.identity});
        int urlNumber = 0;
        const auto found = urlsByGroupPart.constFind(group.entry.key);
        if (found != urlsByGroupPart.constEnd()) {
            for (const WorkLine* url : *found) {
                if (++urlNumber > MaxNumber)
                    break;
                urls.push_back({UrlKey(groupKey, urlNumber), url->entry.text, url->identity});
            }
        }
    }

    tree.BeginRebuild();
    tree.Clear();
    for (const Placed& group : groups)
        tree.AddRoot(group.key, group.text, group.identity);
    for (const Placed& url : urls)
        tree.AddChild(GroupPart(url.key), url.key, url.text, url.identity);
    tree.EndRebuild();
}

} // namespace

void RebuildTree(BookmarkTree& tree, const QStringList& rawLines) {
    Rebuild(tree, rawLines.size(),
            [&](qsizetype row) { return std::pair(rawLines[row], NewBookmark); });
}

void RenumberTree(BookmarkTree& tree) {
    Rebuild(tree, tree.Count(), [&](qsizetype row) {
        const BookmarkNode* node = tree.Item(static_cast<int>(row) + 1);
        return std::pair(EntryLine(node->Key(), node->Text()), node->Id());
    });
}

} // namespace store
