/*
 * Checks a rebuilt bookmark tree against the rules in its header and returns the first one broken
 * as a message, or an empty string. It walks the groups at the root and then each group's URLs in
 * shown order, checking every node's key, parent, text and expansion through NodeFault. It then
 * checks that the tree's collection holds exactly those nodes, in that order.
 */
#include "support/TreeInvariants.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"

#include <vector>

namespace support {
namespace {

using namespace Qt::StringLiterals;
using store::BookmarkNode;
using store::BookmarkTree;

// Runs its checks in a fixed order and reports only the first that fails: missing node, wrong key,
// wrong parent, separator in the text, then expanded. Groups are passed a null parent.
QString NodeFault(const BookmarkNode* node, const BookmarkNode* parent, const QString& key) {
    if (node == nullptr)
        return u"no node shown where "_s + key + u" should be"_s;
    if (node->Key() != key)
        return u"the node shown as "_s + key + u" has the key \""_s + node->Key() + u'"';
    if (node->Parent() != parent)
        return key + u" hangs under another node than the one that shows it"_s;
    if (node->Text().contains(store::EntrySeparator))
        return u"the text of "_s + key + u" holds the separator"_s;
    if (node->Expanded())
        return key + u" is expanded"_s;
    return {};
}

} // namespace

QString BrokenInvariant(const BookmarkTree& tree) {
    std::vector<const BookmarkNode*> groups;
    std::vector<const BookmarkNode*> urls;
    const int groupCount = tree.rowCount();
    // Checked before any key is built, since keys have two digits: 100 groups fail here.
    if (groupCount > store::MaxNumber)
        return u"%1 groups"_s.arg(groupCount);
    for (int row = 0; row < groupCount; ++row) {
        const QModelIndex groupIndex = tree.index(row, 0);
        const BookmarkNode* group = tree.NodeAt(groupIndex);
        // Rows count from zero and keys from one: row 0 becomes GroupKey(1).
        const QString groupKey = store::GroupKey(row + 1);
        if (QString fault = NodeFault(group, nullptr, groupKey); !fault.isEmpty())
            return fault;
        groups.push_back(group);
        const int urlCount = tree.rowCount(groupIndex);
        if (urlCount > store::MaxNumber)
            return u"%1 URLs in "_s.arg(urlCount) + groupKey;
        for (int urlRow = 0; urlRow < urlCount; ++urlRow) {
            const BookmarkNode* url = tree.NodeAt(tree.index(urlRow, 0, groupIndex));
            const QString urlKey = store::UrlKey(groupKey, urlRow + 1);
            if (QString fault = NodeFault(url, group, urlKey); !fault.isEmpty())
                return fault;
            // NodeFault has already ruled out a null url, so dereferencing it here is sound.
            if (!url->Children().empty())
                return urlKey + u" has children"_s;
            urls.push_back(url);
        }
    }
    // All groups come first, then the URLs group by group, which is the collection order that the
    // rules require.
    std::vector<const BookmarkNode*> shown = groups;
    shown.insert(shown.end(), urls.begin(), urls.end());
    // The sizes must match before the loop below indexes shown[index - 1].
    if (tree.Count() != static_cast<int>(shown.size()))
        return u"the collection holds %1 nodes, the tree shows %2"_s.arg(tree.Count())
            .arg(shown.size());
    // The collection counts from 1: Item(1) must be the first group shown, and its Index() must be
    // 1.
    for (int index = 1; index <= tree.Count(); ++index) {
        const BookmarkNode* node = tree.Item(index);
        if (node != shown[index - 1] || node->Index() != index)
            return u"node %1 of the collection is out of order"_s.arg(index);
    }
    return {};
}

} // namespace support
