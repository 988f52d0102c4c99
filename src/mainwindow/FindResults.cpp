#include "mainwindow/FindResults.h"

#include "store/BookmarkNode.h"

#include <QHash>
#include <algorithm>

namespace mainwindow {
namespace {

// A URL's row carries its group's row plus one; a group's row carries 0.
constexpr quintptr GroupRow = 0;

} // namespace

void FindResults::Show(const std::vector<const store::BookmarkNode*>& ranked) {
    beginResetModel();
    groups_.clear();
    QHash<const store::BookmarkNode*, std::size_t> groupRows;
    for (const store::BookmarkNode* url : ranked) {
        const store::BookmarkNode* group = url->Parent();
        auto place = groupRows.constFind(group);
        if (place == groupRows.cend()) {
            place = groupRows.insert(group, groups_.size());
            groups_.push_back({group, {}});
        }
        groups_[place.value()].urls.push_back(url);
    }
    endResetModel();
}

void FindResults::Clear() {
    beginResetModel();
    groups_.clear();
    endResetModel();
}

const store::BookmarkNode* FindResults::UrlAt(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == GroupRow)
        return nullptr;
    return groups_[index.internalId() - 1].urls[static_cast<std::size_t>(index.row())];
}

QModelIndex FindResults::IndexOf(const store::BookmarkNode& url) const {
    for (std::size_t groupRow = 0; groupRow < groups_.size(); ++groupRow) {
        const std::vector<const store::BookmarkNode*>& urls = groups_[groupRow].urls;
        for (std::size_t row = 0; row < urls.size(); ++row) {
            if (urls[row] == &url)
                return createIndex(static_cast<int>(row), 0, groupRow + 1);
        }
    }
    return {};
}

QModelIndex FindResults::UrlAfter(const QModelIndex& from, int step) const {
    if (groups_.empty())
        return {};
    // The URLs are counted through as one list.
    qsizetype position = 0;
    qsizetype count = 0;
    for (std::size_t groupRow = 0; groupRow < groups_.size(); ++groupRow) {
        if (from.isValid() && from.internalId() == groupRow + 1)
            position = count + from.row();
        count += static_cast<qsizetype>(groups_[groupRow].urls.size());
    }
    position = from.isValid() ? std::clamp<qsizetype>(position + step, 0, count - 1) : 0;
    for (std::size_t groupRow = 0; groupRow < groups_.size(); ++groupRow) {
        const auto size = static_cast<qsizetype>(groups_[groupRow].urls.size());
        if (position < size)
            return createIndex(static_cast<int>(position), 0, groupRow + 1);
        position -= size;
    }
    return {};
}

QModelIndex FindResults::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return static_cast<std::size_t>(row) < groups_.size() ? createIndex(row, 0, GroupRow)
                                                              : QModelIndex();
    if (parent.internalId() != GroupRow)
        return {};
    const std::size_t groupRow = static_cast<std::size_t>(parent.row());
    return static_cast<std::size_t>(row) < groups_[groupRow].urls.size()
               ? createIndex(row, 0, groupRow + 1)
               : QModelIndex();
}

QModelIndex FindResults::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == GroupRow)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, GroupRow);
}

int FindResults::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return static_cast<int>(groups_.size());
    if (parent.internalId() != GroupRow)
        return 0;
    return static_cast<int>(groups_[static_cast<std::size_t>(parent.row())].urls.size());
}

int FindResults::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant FindResults::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    if (const store::BookmarkNode* url = UrlAt(index))
        return url->Text();
    return groups_[static_cast<std::size_t>(index.row())].group->Text();
}

Qt::ItemFlags FindResults::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return index.internalId() == GroupRow ? Qt::ItemIsEnabled
                                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace mainwindow
