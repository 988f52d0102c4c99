#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace store {

// Who a bookmark is, apart from where it stands and what it reads: it travels with the text
// when nodes exchange texts, and is never given to another bookmark.
using BookmarkId = quint64;
// Asks the tree for an identity that no bookmark had before.
inline constexpr BookmarkId NewBookmark = 0;

class BookmarkTree;

// One node of the bookmark tree: a group at the root, or a URL under its group.
class BookmarkNode {
    // Only the tree makes nodes; the pass lets it place them in its blocks.
    class Pass {
        friend class BookmarkTree;
        Pass() = default;
    };

public:
    BookmarkNode(Pass, BookmarkId id, BookmarkNode* parent) : id_(id), parent_(parent) {}

    // Made when asked for: a key of the program's own form is kept as its numbers.
    QString Key() const;
    const QString& Text() const { return text_; }
    BookmarkId Id() const { return id_; }
    // The 1-based place in collection order.
    int Index() const { return index_; }
    bool Expanded() const { return expanded_; }
    BookmarkNode* Parent() const { return parent_; }
    const std::vector<BookmarkNode*>& Children() const { return children_; }

private:
    friend class BookmarkTree;

    QString text_;
    BookmarkId id_;
    BookmarkNode* parent_;
    std::vector<BookmarkNode*> children_;
    // A key of another form than "ZU07" or "ZU07 12", kept as it is.
    QString otherKey_;
    int index_ = 0;
    // The place among the siblings, 0-based.
    int row_ = 0;
    // The numbers of a key of the program's own form, the URL's -1 in a group's key. The
    // group's is OtherKey where otherKey_ holds the key.
    static constexpr qint8 OtherKey = -1;
    qint8 groupNumber_ = OtherKey;
    qint8 urlNumber_ = -1;
    bool expanded_ = false;
};

} // namespace store
