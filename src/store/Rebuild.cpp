#include "store/Rebuild.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/SortedWorkList.h"

#include <QHash>

namespace store {
namespace {

struct WorkLists {
    SortedWorkList groupLines;
    SortedWorkList urlLines;
};

WorkLists ReadEntryLines(const QStringList& rawLines) {
    WorkLists lists;
    for (const QString& raw : rawLines) {
        const QString line = TrimSpaces(raw);
        const std::optional<Entry> entry = SplitEntryLine(line);
        if (!entry)
            break;
        (IsUrlKey(entry->key) ? lists.urlLines : lists.groupLines).Add(line);
    }
    return lists;
}

QList<Entry> Entries(const QStringList& lines) {
    QList<Entry> entries;
    entries.reserve(lines.size());
    for (const QString& line : lines)
        entries.append(*SplitEntryLine(line));
    return entries;
}

// Numbers past the key scheme's limit repeat keys that are already there; the renumbered
// lines are then sorted like any work list, and the nodes whose keys are taken are left out.
QList<Entry> SortedPastLimit(const QList<Entry>& entries) {
    SortedWorkList list;
    for (const Entry& entry : entries)
        list.Add(EntryLine(entry.key, entry.text));
    return Entries(list.Lines());
}

} // namespace

void RebuildTree(BookmarkTree& tree, const QStringList& rawLines) {
    WorkLists lists = ReadEntryLines(rawLines);

    QHash<QString, QList<Entry>> urlsByGroupPart;
    for (const Entry& url : Entries(lists.urlLines.Lines()))
        urlsByGroupPart[GroupPart(url.key)].append(url);

    QList<Entry> groups;
    QList<Entry> urls;
    bool pastLimit = false;
    for (const Entry& group : Entries(lists.groupLines.Lines())) {
        const int groupNumber = static_cast<int>(groups.size()) + 1;
        const QString groupKey = GroupKey(groupNumber);
        groups.append({groupKey, group.text});
        int urlNumber = 0;
        for (const Entry& url : urlsByGroupPart.value(group.key))
            urls.append({UrlKey(groupKey, ++urlNumber), url.text});
        pastLimit = pastLimit || groupNumber > MaxNumber || urlNumber > MaxNumber;
    }
    if (pastLimit) {
        groups = SortedPastLimit(groups);
        urls = SortedPastLimit(urls);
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
