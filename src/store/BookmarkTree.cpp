#include "store/BookmarkTree.h"

#include "store/BookmarkText.h"

#include <algorithm>
#include <unordered_set>

namespace store {

BookmarkTree::BookmarkTree(QObject* parent) : QAbstractItemModel(parent), selection_(this) {}

BookmarkTree::~BookmarkTree() = default;

BookmarkNode* BookmarkTree::AddRoot(const QString& key, const QString& text, BookmarkId identity) {
    return Add(nullptr, key, text, identity);
}

BookmarkNode* BookmarkTree::AddChild(const QString& parentKey, const QString& key,
                                     const QString& text, BookmarkId identity) {
    BookmarkNode* parent = byKey_.value(parentKey);
    if (parent == nullptr)
        return nullptr;
    return Add(parent, key, text, identity);
}

BookmarkNode* BookmarkTree::Add(BookmarkNode* parent, const QString& key, const QString& text,
                                BookmarkId identity) {
    if (byKey_.contains(key))
        return nullptr;
    if (identity == NewBookmark || byId_.contains(identity))
        identity = ++lastId_;
    std::vector<BookmarkNode*>& siblings = parent != nullptr ? parent->children_ : roots_;
    const int row = static_cast<int>(siblings.size());
    if (!rebuilding_)
        beginInsertRows(parent != nullptr ? IndexOf(*parent) : QModelIndex(), row, row);
    auto node =
        std::unique_ptr<BookmarkNode>(new BookmarkNode(key, OneLineText(text), identity, parent));
    node->row_ = row;
    node->index_ = Count() + 1;
    BookmarkNode* added = node.get();
    nodes_.push_back(std::move(node));
    siblings.push_back(added);
    byKey_.insert(key, added);
    byId_.insert(identity, added);
    if (!rebuilding_)
        endInsertRows();
    return added;
}

void BookmarkTree::Remove(int index) {
    BookmarkNode* node = Item(index);
    if (node == nullptr)
        return;
    std::vector<BookmarkNode*>& siblings =
        node->parent_ != nullptr ? node->parent_->children_ : roots_;
    const int row = node->row_;
    if (!rebuilding_)
        beginRemoveRows(parent(IndexOf(*node)), row, row);

    std::unordered_set<const BookmarkNode*> removed;
    std::vector<BookmarkNode*> pending = {node};
    while (!pending.empty()) {
        BookmarkNode* next = pending.back();
        pending.pop_back();
        removed.insert(next);
        byKey_.remove(next->key_);
        byId_.remove(next->id_);
        pending.insert(pending.end(), next->children_.begin(), next->children_.end());
    }
    siblings.erase(siblings.begin() + row);
    for (std::size_t i = row; i < siblings.size(); ++i)
        siblings[i]->row_ = static_cast<int>(i);
    std::erase_if(nodes_, [&](const auto& each) { return removed.contains(each.get()); });
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        nodes_[i]->index_ = static_cast<int>(i) + 1;

    if (!rebuilding_)
        endRemoveRows();
}

void BookmarkTree::Clear() {
    if (!rebuilding_)
        beginResetModel();
    roots_.clear();
    byKey_.clear();
    byId_.clear();
    nodes_.clear();
    if (!rebuilding_)
        endResetModel();
}

void BookmarkTree::Reserve(int nodes, int roots) {
    nodes_.reserve(nodes);
    roots_.reserve(roots);
    byKey_.reserve(nodes);
    byId_.reserve(nodes);
}

BookmarkNode* BookmarkTree::Item(int index) const {
    if (index < 1 || index > Count())
        return nullptr;
    return nodes_[index - 1].get();
}

BookmarkNode* BookmarkTree::Find(BookmarkId identity) const {
    return byId_.value(identity);
}

BookmarkNode* BookmarkTree::FirstChild(const BookmarkNode& node) const {
    return node.children_.empty() ? nullptr : node.children_.front();
}

const std::vector<BookmarkNode*>& BookmarkTree::SiblingsOf(const BookmarkNode& node) const {
    return node.parent_ != nullptr ? node.parent_->children_ : roots_;
}

BookmarkNode* BookmarkTree::PreviousSibling(const BookmarkNode& node) const {
    return node.row_ > 0 ? SiblingsOf(node)[node.row_ - 1] : nullptr;
}

BookmarkNode* BookmarkTree::NextSibling(const BookmarkNode& node) const {
    const auto& siblings = SiblingsOf(node);
    const auto next = static_cast<std::size_t>(node.row_) + 1;
    return next < siblings.size() ? siblings[next] : nullptr;
}

void BookmarkTree::SetText(BookmarkNode& node, const QString& text) {
    const QString kept = OneLineText(text);
    if (node.text_ == kept)
        return;
    node.text_ = kept;
    TextChanged(node);
}

void BookmarkTree::ExchangeBookmarks(BookmarkNode& first, BookmarkNode& second) {
    std::swap(first.text_, second.text_);
    std::swap(first.id_, second.id_);
    byId_.insert(first.id_, &first);
    byId_.insert(second.id_, &second);
    TextChanged(first);
    TextChanged(second);
}

void BookmarkTree::TextChanged(const BookmarkNode& node) {
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index, {Qt::DisplayRole});
}

void BookmarkTree::SetExpanded(BookmarkNode& node, bool expanded) {
    if (node.expanded_ == expanded)
        return;
    node.expanded_ = expanded;
    emit ExpansionChanged(IndexOf(node), expanded);
}

BookmarkNode* BookmarkTree::SelectedItem() const {
    const QModelIndexList selected = selection_.selectedIndexes();
    return selected.isEmpty() ? nullptr : NodeAt(selected.front());
}

void BookmarkTree::Select(BookmarkNode& node) {
    selection_.setCurrentIndex(IndexOf(node), QItemSelectionModel::ClearAndSelect);
}

void BookmarkTree::BeginRebuild() {
    beginResetModel();
    rebuilding_ = true;
}

void BookmarkTree::EndRebuild() {
    rebuilding_ = false;
    endResetModel();
}

QModelIndex BookmarkTree::IndexOf(const BookmarkNode& node) const {
    return createIndex(node.row_, 0, const_cast<BookmarkNode*>(&node));
}

BookmarkNode* BookmarkTree::NodeAt(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<BookmarkNode*>(index.internalPointer());
}

QModelIndex BookmarkTree::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    const BookmarkNode* parentNode = NodeAt(parent);
    const auto& children = parentNode != nullptr ? parentNode->children_ : roots_;
    if (static_cast<std::size_t>(row) >= children.size())
        return {};
    return createIndex(row, 0, children[row]);
}

QModelIndex BookmarkTree::parent(const QModelIndex& child) const {
    const BookmarkNode* node = NodeAt(child);
    if (node == nullptr || node->parent_ == nullptr)
        return {};
    return IndexOf(*node->parent_);
}

int BookmarkTree::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const BookmarkNode* node = NodeAt(parent);
    return static_cast<int>(node != nullptr ? node->children_.size() : roots_.size());
}

int BookmarkTree::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant BookmarkTree::data(const QModelIndex& index, int role) const {
    const BookmarkNode* node = NodeAt(index);
    if (node == nullptr || role != Qt::DisplayRole)
        return {};
    return node->text_;
}

} // namespace store
