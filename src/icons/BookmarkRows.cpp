#include "icons/BookmarkRows.h"

#include "store/BookmarkText.h"
#include "store/BookmarkTree.h"

#include <QModelIndex>
#include <QSet>

namespace icons {

std::optional<QString> BookmarkRowAddress(const QModelIndex& index) {
    if (!index.parent().isValid())
        return std::nullopt;
    return store::AddressOf(index.data().toString()).toString();
}

QStringList UrlAddresses(const store::BookmarkTree& tree) {
    QStringList addresses;
    QSet<QString> seen;
    for (int index = 1; index <= tree.Count(); ++index) {
        const store::BookmarkNode& node = *tree.Item(index);
        if (node.Parent() == nullptr)
            continue;
        const QString address = store::AddressOf(node.Text()).toString();
        if (!address.isEmpty() && !seen.contains(address)) {
            seen.insert(address);
            addresses.append(address);
        }
    }
    return addresses;
}

} // namespace icons
