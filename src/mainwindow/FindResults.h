#pragma once

#include <QAbstractItemModel>
#include <vector>

namespace store {
class BookmarkNode;
}

namespace mainwindow {

// The matches of a find, each under its group: the groups in the order of their best match,
// each group's matches best first, so that the first URL is the best of all. Only the URLs can
// be selected. It holds the tree's nodes only until the tree changes: the find clears it then
// and fills it anew.
class FindResults final : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    void Show(const std::vector<const store::BookmarkNode*>& ranked);
    void Clear();

    // The URL node of a row, or null for a group's row.
    const store::BookmarkNode* UrlAt(const QModelIndex& index) const;
    // The row of a URL node, or an invalid index where it is not among the matches.
    QModelIndex IndexOf(const store::BookmarkNode& url) const;
    // The URL `step` rows of URLs away from `from` (the first URL for an invalid one), stopping
    // at the first and the last.
    QModelIndex UrlAfter(const QModelIndex& from, int step) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Group {
        const store::BookmarkNode* group;
        std::vector<const store::BookmarkNode*> urls;
    };

    std::vector<Group> groups_;
};

} // namespace mainwindow
