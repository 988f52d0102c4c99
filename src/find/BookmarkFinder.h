#pragma once

#include "find/FoldedText.h"

#include <QObject>
#include <vector>

namespace store {
class BookmarkNode;
class BookmarkTree;
} // namespace store

namespace find {

// Finds the URLs of the tree by a few typed letters. Every word of the search must begin a
// word of the URL's group name, its website name or its address (the host and the path, not
// the scheme); a search of one word may also lie inside them. The best come first: the
// website name itself, then a name that begins with the search, then by where the words
// matched (the name, the group, the address, inside a word); ties keep the tree's order.
// The folded texts are made once per change of the tree, so each typed letter only scans them.
class BookmarkFinder final : public QObject {
    Q_OBJECT
public:
    explicit BookmarkFinder(const store::BookmarkTree& tree, QObject* parent = nullptr);

    // The matching URL nodes, best first; every URL of the tree for an empty search.
    std::vector<const store::BookmarkNode*> Matches(QStringView search);

private:
    struct Entry {
        const store::BookmarkNode* node;
        // The group name, the website name and the address, folded, one after the other with
        // a separator that no search word holds.
        FoldedText text;
        qsizetype nameStart;
        qsizetype addressStart;
        qsizetype nameEnd;
    };

    void IndexTree();
    static int WordQuality(const Entry& entry, const QString& word, bool insideToo);

    const store::BookmarkTree& tree_;
    std::vector<Entry> entries_;
    bool indexed_ = false;
};

} // namespace find
