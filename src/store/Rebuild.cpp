#include "store/Rebuild.h"

#include "store/BookmarkText.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/WorkLines.h"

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
    QString text = std::exchange(line.line, QString());
    text.truncate(line.textStart + line.textLength);
    text.remove(0, line.textStart);
    QString kept = OneLineText(text);
    text = QString();
    line.text = WithoutTrailingSpaces(std::move(kept));
    line.keyLength = -1;
    return line.text;
}

// A line that the tree takes, and the key that places it: a group's own key, or the group part
// of a URL's key.
struct KeyedLine {
    QStringView key;
    WorkLine* line;
};

bool ByKey(const KeyedLine& a, const KeyedLine& b) {
    return a.key < b.key;
}

// Fills the tree anew with the groups in their order and, under each, the URLs whose group part
// is its key, in their order, each numbered anew from 1. Gives the number of nodes placed.
std::size_t Fill(BookmarkTree& tree, std::span<const KeyedLine> groups,
                 std::vector<KeyedLine>& urls) {
    // Ordered by the group part, each group's URLs stand together, in their order; the URLs of
    // a list that the program wrote are in that order already.
    if (!std::is_sorted(urls.begin(), urls.end(), ByKey))
        std::stable_sort(urls.begin(), urls.end(), ByKey);

    // The keys have room for 99 groups and for 99 URLs in each; the lines that sort after those
    // are left out, as an edit refuses a 100th. Placing them would only repeat keys, and as each
    // group line takes a copy of every URL line of its key, a file of many lines of one key
    // would make copies by the square of its size.
    const auto groupCount = std::min<std::size_t>(groups.size(), MaxNumber);
    // The URL lines that each group takes, counted first so that the tree makes room for all
    // of its nodes at once.
    std::vector<std::span<const KeyedLine>> urlsOfGroups(groupCount);
    std::size_t nodeCount = groupCount;
    for (std::size_t index = 0; index < groupCount; ++index) {
        const auto [first, last] = std::equal_range(urls.begin(), urls.end(), groups[index], ByKey);
        urlsOfGroups[index] =
            std::span(first, last).first(std::min<std::size_t>(last - first, MaxNumber));
        nodeCount += urlsOfGroups[index].size();
    }

    tree.BeginRebuild();
    tree.Clear();
    tree.Reserve(static_cast<int>(nodeCount), static_cast<int>(groupCount));
    for (std::size_t index = 0; index < groupCount; ++index) {
        WorkLine& group = *groups[index].line;
        BookmarkNode* added =
            tree.AddGroup(static_cast<int>(index) + 1, TextOf(group), group.identity);
        tree.ReserveChildren(*added, static_cast<int>(urlsOfGroups[index].size()));
    }
    // Every group first, then the URLs group by group: the collection order that a saved list
    // keeps.
    for (std::size_t index = 0; index < groupCount; ++index) {
        const std::span<const KeyedLine> urlsOfGroup = urlsOfGroups[index];
        for (std::size_t urlIndex = 0; urlIndex < urlsOfGroup.size(); ++urlIndex) {
            WorkLine& url = *urlsOfGroup[urlIndex].line;
            tree.AddUrl(static_cast<int>(index) + 1, static_cast<int>(urlIndex) + 1, TextOf(url),
                        url.identity);
        }
    }
    tree.EndRebuild();
    return nodeCount;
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
        const qsizetype textStart = fields->text.data() - line.constData();
        WorkLine read{std::move(line), fields->keyLength, {},
                      identity,        textStart,         fields->text.size()};
        (IsUrlKey(read.Key()) ? lines.urls : lines.groups).push_back(std::move(read));
    }
    SortWorkLines(lines.groups);
    SortWorkLines(lines.urls);
    return lines;
}

int Rebuild(BookmarkTree& tree, qsizetype rows, const RawLineAt& rawLineAt) {
    // The lines are copies, so the tree that they were read from can be cleared from here on.
    ReadLines read = ReadEntryLines(rows, rawLineAt);
    // The keys are views into the lines' own keys, which live as long as the lines: a rebuild of
    // a full list makes no copy of a key to find a URL's group.
    std::vector<KeyedLine> groups;
    groups.reserve(read.groups.size());
    for (WorkLine& group : read.groups)
        groups.push_back({group.Key(), &group});
    std::vector<KeyedLine> urls;
    urls.reserve(read.urls.size());
    for (WorkLine& url : read.urls) {
        const QStringView key = url.Key();
        urls.push_back({GroupPart(key), &url});
    }
    const std::size_t placed = Fill(tree, groups, urls);
    return read.notRead + static_cast<int>(read.groups.size() + read.urls.size() - placed);
}

// A renumbering of a tree whose keys all have the program's own form, straight from the numbers
// of its nodes' keys: it places every node as a rebuild from the tree's own lines would, without
// making and reading those lines. Those lines sort by the numbers of their keys, and a node's
// text, which holds no separator, is its line's text without the end spaces. Changes nothing and
// gives false where a key has another form.
bool RenumberByKeyNumbers(BookmarkTree& tree) {
    struct Numbered {
        int number;
        KeyedLine keyed;
    };
    std::vector<WorkLine> lines;
    lines.reserve(tree.Count());
    std::vector<Numbered> groups;
    std::vector<Numbered> urls;
    urls.reserve(tree.Count());
    for (int index = 1; index <= tree.Count(); ++index) {
        const BookmarkNode* node = tree.Item(index);
        const std::optional<KeyNumbers> numbers = NumbersOfKey(node->Key());
        if (!numbers)
            return false;
        // A line whose text is made already (see TextOf).
        lines.push_back({{}, -1, WithoutTrailingSpaces(node->Text()), node->Id()});
        // The key views are views of the program's table of every key, which lives on.
        const QStringView groupKey = KeyOfNumbers({numbers->group, NoUrl});
        if (numbers->url == NoUrl)
            groups.push_back({numbers->group, {groupKey, &lines.back()}});
        else
            urls.push_back({numbers->group * 100 + numbers->url, {groupKey, &lines.back()}});
    }
    const auto byNumber = [](const Numbered& a, const Numbered& b) { return a.number < b.number; };
    // A tree after an edit is in that order but for the edited node.
    for (std::vector<Numbered>* numbered : {&groups, &urls}) {
        if (!std::is_sorted(numbered->begin(), numbered->end(), byNumber))
            std::sort(numbered->begin(), numbered->end(), byNumber);
    }
    std::vector<KeyedLine> groupLines;
    groupLines.reserve(groups.size());
    for (const Numbered& group : groups)
        groupLines.push_back(group.keyed);
    std::vector<KeyedLine> urlLines;
    urlLines.reserve(urls.size());
    for (const Numbered& url : urls)
        urlLines.push_back(url.keyed);
    Fill(tree, groupLines, urlLines);
    return true;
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
    if (RenumberByKeyNumbers(tree))
        return;
    Rebuild(tree, tree.Count(), [&](qsizetype row) {
        const BookmarkNode* node = tree.Item(static_cast<int>(row) + 1);
        return std::pair(EntryLine(node->Key(), node->Text()), node->Id());
    });
}

} // namespace store
