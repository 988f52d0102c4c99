#include "store/Rebuild.h"

#include "store/BookmarkText.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/WorkLines.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <span>
#include <utility>

namespace store {
namespace {

struct ReadLines {
    std::vector<WorkLine> groups;
    std::vector<WorkLine> urls;
    // Entry lines at and after the line that ended the reading: they are not in the tree.
    int notRead = 0;
};

// The text of a read line, made in the line's own memory where nothing else holds the line: a
// rebuild of a full list makes no second string for each of its ten thousand texts. The line is
// used up then; a second group of the same key takes the text made. A saved line is read without
// the spaces at its end, so a text keeps none: not even those that stood before characters that
// no text may hold, which would be lost only at the next start.
const QString& TextOf(WorkLine& line) {
    if (line.keyLength < 0)
        return line.text;
    const QStringView fields = FindEntryFields(line.line)->text;
    const qsizetype start = fields.data() - line.line.constData();
    QString text = std::exchange(line.line, QString());
    text.truncate(start + fields.size());
    text.remove(0, start);
    QString kept = OneLineText(text);
    text = QString();
    line.text = WithoutTrailingSpaces(std::move(kept));
    line.keyLength = -1;
    return line.text;
}

// The raw line at `row` and the bookmark it stands for.
using RawLineAt = EntryLineAt;

int CountEntryLines(qsizetype from, qsizetype rows, const RawLineAt& rawLineAt) {
    int count = 0;
    for (qsizetype row = from; row < rows; ++row)
        count += IndexOfSeparator(rawLineAt(row).first) >= 0 ? 1 : 0;
    return count;
}

ReadLines ReadEntryLines(qsizetype rows, const RawLineAt& rawLineAt) {
    ReadLines lines;
    // Room for a full list from the start: growing the vectors step by step would move ten
    // thousand lines, and touch fresh memory, several times over. Reading may stop early, so a
    // long file gets no more than that.
    lines.groups.reserve(std::min<qsizetype>(rows, MaxNumber));
    lines.urls.reserve(std::min<qsizetype>(rows, MaxNumber * MaxNumber));
    for (qsizetype row = 0; row < rows; ++row) {
        auto [raw, identity] = rawLineAt(row);
        QString line = TrimSpaces(raw);
        const std::optional<EntryFields> fields = FindEntryFields(line);
        if (!fields) {
            lines.notRead = CountEntryLines(row, rows, rawLineAt);
            break;
        }
        // The text stays in the line until the tree takes it.
        WorkLine read{std::move(line), fields->keyLength, {}, identity};
        (IsUrlKey(read.Key()) ? lines.urls : lines.groups).push_back(std::move(read));
    }
    SortWorkLines(lines.groups);
    SortWorkLines(lines.urls);
    return lines;
}

int Rebuild(BookmarkTree& tree, qsizetype rows, const RawLineAt& rawLineAt) {
    // The lines are copies, so the tree that they were read from can be cleared from here on.
    ReadLines read = ReadEntryLines(rows, rawLineAt);

    // Views into the URL lines' own keys, which live as long as the lines: a rebuild of a full
    // list makes no copy of a key to find a URL's group.
    QHash<QStringView, std::vector<WorkLine*>> urlsByGroupPart;
    for (WorkLine& url : read.urls) {
        const QStringView key = url.Key();
        urlsByGroupPart[key.first(key.indexOf(u' '))].push_back(&url);
    }

    // The keys have room for 99 groups and for 99 URLs in each; the lines that sort after those
    // are left out, as an edit refuses a 100th. Placing them would only repeat keys, and as each
    // group line takes a copy of every URL line of its key, a file of many lines of one key
    // would make copies by the square of its size.
    const auto groupCount = std::min<std::size_t>(read.groups.size(), MaxNumber);
    // The URL lines that each group takes, counted first so that the tree makes room for all
    // of its nodes at once.
    std::vector<std::span<WorkLine* const>> urlsOfGroups(groupCount);
    std::size_t nodeCount = groupCount;
    for (std::size_t index = 0; index < groupCount; ++index) {
        const auto found = urlsByGroupPart.constFind(read.groups[index].Key());
        if (found == urlsByGroupPart.constEnd())
            continue;
        urlsOfGroups[index] =
            std::span(*found).first(std::min<std::size_t>(found->size(), MaxNumber));
        nodeCount += urlsOfGroups[index].size();
    }

    tree.BeginRebuild();
    tree.Clear();
    tree.Reserve(static_cast<int>(nodeCount), static_cast<int>(groupCount));
    for (std::size_t index = 0; index < groupCount; ++index) {
        WorkLine& group = read.groups[index];
        BookmarkNode* added =
            tree.AddGroup(static_cast<int>(index) + 1, TextOf(group), group.identity);
        tree.ReserveChildren(*added, static_cast<int>(urlsOfGroups[index].size()));
    }
    // Every group first, then the URLs group by group: the collection order that a saved list
    // keeps.
    for (std::size_t index = 0; index < groupCount; ++index) {
        const std::span<WorkLine* const> urls = urlsOfGroups[index];
        for (std::size_t urlIndex = 0; urlIndex < urls.size(); ++urlIndex) {
            tree.AddUrl(static_cast<int>(index) + 1, static_cast<int>(urlIndex) + 1,
                        TextOf(*urls[urlIndex]), urls[urlIndex]->identity);
        }
    }
    tree.EndRebuild();
    return read.notRead + static_cast<int>(read.groups.size() + read.urls.size() - nodeCount);
}

} // namespace

int RebuildTree(BookmarkTree& tree, const QStringList& rawLines) {
    return Rebuild(tree, rawLines.size(),
                   [&](qsizetype row) { return std::pair(rawLines[row], NewBookmark); });
}

int RebuildTree(BookmarkTree& tree, qsizetype rows,
                const std::function<QString(qsizetype row)>& lineAt) {
    return Rebuild(tree, rows, [&](qsizetype row) { return std::pair(lineAt(row), NewBookmark); });
}

int RebuildKeepingBookmarks(BookmarkTree& tree, qsizetype rows, const EntryLineAt& lineAt) {
    return Rebuild(tree, rows, lineAt);
}

void RenumberTree(BookmarkTree& tree) {
    Rebuild(tree, tree.Count(), [&](qsizetype row) {
        const BookmarkNode* node = tree.Item(static_cast<int>(row) + 1);
        return std::pair(EntryLine(node->Key(), node->Text()), node->Id());
    });
}

} // namespace store
