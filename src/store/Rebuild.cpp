#include "store/Rebuild.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/WorkLines.h"

#include <QHash>

#include <algorithm>

namespace store {
namespace {

struct ReadLines {
    std::vector<WorkLine> groups;
    std::vector<WorkLine> urls;
};

ReadLines ReadEntryLines(const QStringList& rawLines) {
    ReadLines read;
    // Room for a full list from the start: growing the vectors step by step would move ten
    // thousand lines, and touch fresh memory, several times over. Reading may stop early, so a
    // long file gets no more than that.
    read.groups.reserve(std::min<qsizetype>(rawLines.size(), MaxNumber));
    read.urls.reserve(std::min<qsizetype>(rawLines.size(), MaxNumber * MaxNumber));
    for (const QString& raw : rawLines) {
        QString line = TrimSpaces(raw);
        std::optional<Entry> entry = SplitEntryLine(line);
        if (!entry)
            break;
        (IsUrlKey(entry->key) ? read.urls : read.groups)
            .push_back({std::move(line), std::move(*entry)});
    }
    SortWorkLines(read.groups);
    SortWorkLines(read.urls);
    return read;
}

} // namespace

void RebuildTree(BookmarkTree& tree, const QStringList& rawLines) {
    const ReadLines read = ReadEntryLines(rawLines);

    QHash<QString, std::vector<const Entry*>> urlsByGroupPart;
    for (const WorkLine& url : read.urls)
        urlsByGroupPart[GroupPart(url.entry.key)].push_back(&url.entry);

    // The keys have room for 99 groups and for 99 URLs in each; the lines that sort after those
    // are left out, as an edit refuses a 100th. Placing them would only repeat keys, and as each
    // group line takes a copy of every URL line of its key, a file of many lines of one key
    // would make copies by the square of its size.
    std::vector<Entry> groups;
    std::vector<Entry> urls;
    groups.reserve(read.groups.size());
    urls.reserve(read.urls.size());
    for (const WorkLine& group : read.groups) {
        const int groupNumber = static_cast<int>(groups.size()) + 1;
        if (groupNumber > MaxNumber)
            break;
        const QString groupKey = GroupKey(groupNumber);
        groups.push_back({groupKey, group.entry.text});
        int urlNumber = 0;
        const auto found = urlsByGroupPart.constFind(group.entry.key);
        if (found != urlsByGroupPart.constEnd()) {
            for (const Entry* url : *found) {
                if (++urlNumber > MaxNumber)
                    break;
                urls.push_back({UrlKey(groupKey, urlNumber), url->text});
            }
        }
    }

    tree.BeginRebuild();
    tree.Clear();
    for (const Entry& group : groups)
        tree.AddRoot(group.key, group.text);
    for (const Entry& url : urls)
        tree.AddChild(GroupPart(url.key), url.key, url.text);
    tree.EndRebuild();
}

void RenumberTree(BookmarkTree& tree) {
    QStringList lines;
    lines.reserve(tree.Count());
    for (int index = 1; index <= tree.Count(); ++index) {
        const BookmarkNode* node = tree.Item(index);
        lines.append(EntryLine(node->Key(), node->Text()));
    }
    RebuildTree(tree, lines);
}

} // namespace store
