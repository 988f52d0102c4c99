#include "desktopsearch/ResultId.h"

#include "store/BookmarkText.h"
#include "store/BookmarkTree.h"

namespace desktopsearch {
namespace {

bool IsUrlWithAddress(const store::BookmarkNode* node, QStringView address) {
    return node != nullptr && node->Parent() != nullptr &&
           store::AddressOf(node->Text()) == address;
}

} // namespace

// An address holds no space, so the first space ends the identity.
QString ResultIdOf(const store::BookmarkNode& url) {
    return QString::number(url.Id()) + u' ' + store::AddressOf(url.Text());
}

const store::BookmarkNode* BookmarkOfResultId(const store::BookmarkTree& tree, QStringView id) {
    const qsizetype space = id.indexOf(u' ');
    if (space < 0)
        return nullptr;
    const QStringView address = id.sliced(space + 1);
    if (address.isEmpty())
        return nullptr;
    bool isNumber = false;
    const store::BookmarkId identity = id.first(space).toULongLong(&isNumber);
    if (isNumber) {
        const store::BookmarkNode* same = tree.Find(identity);
        if (IsUrlWithAddress(same, address))
            return same;
    }
    for (int index = 1; index <= tree.Count(); ++index) {
        const store::BookmarkNode* url = tree.Item(index);
        if (IsUrlWithAddress(url, address))
            return url;
    }
    return nullptr;
}

} // namespace desktopsearch
