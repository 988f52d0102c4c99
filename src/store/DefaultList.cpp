/*
 * Fills the tree with four root groups, ZU01 to ZU04, and three entries: two under ZU01 and one
 * under ZU02. Each entry's code begins with its group's code, and its text is a site name, a space
 * and its URL.
 */
#include "store/DefaultList.h"

#include "store/BookmarkTree.h"

namespace store {

void AddDefaultList(BookmarkTree& tree) {
    tree.AddRoot(QStringLiteral("ZU01"), QStringLiteral("MostUsedURLs"));
    tree.AddRoot(QStringLiteral("ZU02"), QStringLiteral("Search"));
    tree.AddRoot(QStringLiteral("ZU03"), QStringLiteral("Group3"));
    tree.AddRoot(QStringLiteral("ZU04"), QStringLiteral("Group4"));
    tree.AddChild(QStringLiteral("ZU01"), QStringLiteral("ZU01 01"),
                  QStringLiteral("AOL https://www.aol.com/"));
    tree.AddChild(QStringLiteral("ZU01"), QStringLiteral("ZU01 02"),
                  QStringLiteral("FaceBook https://www.facebook.com/"));
    tree.AddChild(QStringLiteral("ZU02"), QStringLiteral("ZU02 01"),
                  QStringLiteral("Google https://www.google.com/"));
}

} // namespace store
