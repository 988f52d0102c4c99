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

// One node of the bookmark tree: a group at the root, or a URL under its group.
class BookmarkNode {
public:
    const QString& Key() const { return key_; }
    const QString& Text() const { return text_; }
    BookmarkId Id() const { return id_; }
    // The 1-based place in collection order.
    int Index() const { return index_; }
    bool Expanded() const { return expanded_; }
    BookmarkNode* Parent() const { return parent_; }
    const std::vector<BookmarkNode*>& Children() const { return children_; }

private:
    friend class BookmarkTree;
    BookmarkNode(QString key, QString text, BookmarkId id, BookmarkNode* parent)
        : key_(std::move(key)), text_(std::move(text)), id_(id), parent_(parent) {}

    QString key_;
    QString text_;
    BookmarkId id_;
    BookmarkNode* parent_;
    std::vector<BookmarkNode*> children_;
    int index_ = 0;
    // The place among the siblings, 0-based.
    int row_ = 0;
    bool expanded_ = false;
};

} // namespace store
