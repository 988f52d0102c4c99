#include "mainwindow/BookmarkTreeView.h"

#include "store/BookmarkTree.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace mainwindow {

BookmarkTreeView::BookmarkTreeView(store::BookmarkTree& tree, QWidget* parent)
    : QTreeView(parent), tree_(tree) {
    setModel(&tree);
    QItemSelectionModel* ownSelection = selectionModel();
    setSelectionModel(tree.SelectionModel());
    delete ownSelection;
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);

    // The selection stays as visible when the tree loses the focus.
    QPalette palette = this->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    setPalette(palette);

    connect(&tree, &store::BookmarkTree::ExpansionChanged, this,
            [this](const QModelIndex& index, bool expanded) { setExpanded(index, expanded); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (store::BookmarkNode* node = tree_.NodeAt(index))
            tree_.SetExpanded(*node, true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (store::BookmarkNode* node = tree_.NodeAt(index))
            tree_.SetExpanded(*node, false);
    });
}

QPersistentModelIndex BookmarkTreeView::NodeUnder(const QPoint& position) const {
    // A press on the expansion mark beside a group toggles it and is no click on the node.
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || !visualRect(index).contains(position))
        return {};
    return index;
}

void BookmarkTreeView::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button(), event->modifiers());
    pressedNode_ = NodeUnder(event->position().toPoint());
    QTreeView::mousePressEvent(event);
}

void BookmarkTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    const bool sameNode =
        pressedNode_.isValid() && pressedNode_ == NodeUnder(event->position().toPoint());
    pressedNode_ = QPersistentModelIndex();
    const bool clickButton =
        event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (sameNode && clickButton)
        emit NodeClick();
}

void BookmarkTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        emit DeletePressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags BookmarkTreeView::selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const {
    // A click with Ctrl held selects the node like any other click, so that the node click
    // that follows reads it; a single-selection view would otherwise take Ctrl as "unselect".
    if (index.isValid() && event != nullptr && event->type() == QEvent::MouseButtonPress)
        return QItemSelectionModel::ClearAndSelect;
    return QTreeView::selectionCommand(index, event);
}

} // namespace mainwindow
