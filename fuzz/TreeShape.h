#pragma once

#include "store/BookmarkTree.h"

#include <QString>
#include <utility>
#include <vector>

namespace fuzzing {

// What the tree shows: its groups in order, each with its URLs' texts in order.
struct ShownGroup {
    QString text;
    std::vector<QString> urls;
    bool operator==(const ShownGroup&) const = default;
};
using Shape = std::vector<ShownGroup>;

inline Shape ShapeOf(const store::BookmarkTree& tree) {
    Shape shape;
    for (int row = 0; row < tree.rowCount(); ++row) {
        const QModelIndex group = tree.index(row, 0);
        ShownGroup shown{tree.NodeAt(group)->Text(), {}};
        for (int urlRow = 0; urlRow < tree.rowCount(group); ++urlRow)
            shown.urls.push_back(tree.NodeAt(tree.index(urlRow, 0, group))->Text());
        shape.push_back(std::move(shown));
    }
    return shape;
}

// Every node's key and text, in collection order: the order of the list file's lines.
using Nodes = std::vector<std::pair<QString, QString>>;

inline Nodes NodesOf(const store::BookmarkTree& tree) {
    Nodes nodes;
    nodes.reserve(tree.Count());
    for (int index = 1; index <= tree.Count(); ++index)
        nodes.emplace_back(tree.Item(index)->Key(), tree.Item(index)->Text());
    return nodes;
}

} // namespace fuzzing
