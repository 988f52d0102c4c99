#include "mainwindow/BookmarkTreeView.h"

#include "editing/DropActions.h"
#include "mainwindow/BookmarkDrags.h"
#include "store/BookmarkTree.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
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
    pressPosition_ = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

// A URL pressed with the left button and moved past the drag distance is dragged, and no click
// follows.
void BookmarkTreeView::mouseMoveEvent(QMouseEvent* event) {
    store::BookmarkNode* pressed = tree_.NodeAt(pressedNode_);
    if ((event->buttons() & Qt::LeftButton) && pressed != nullptr && pressed->Parent() != nullptr &&
        (event->position().toPoint() - pressPosition_).manhattanLength() >=
            QApplication::startDragDistance()) {
        pressedNode_ = QPersistentModelIndex();
        StartDrag(*pressed);
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void BookmarkTreeView::StartDrag(store::BookmarkNode& url) {
    auto* drag = new QDrag(this);
    drag->setMimeData(DragDataOf(url));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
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
    if (sameNode && event->button() == Qt::MiddleButton) {
        if (store::BookmarkNode* node = tree_.NodeAt(indexAt(event->position().toPoint())))
            emit MiddleClick(*node);
    }
}

// The window system asks for the menu after the right button's press has selected the node
// under it, or for the menu key beside the selected node. A press on no node shows none.
void BookmarkTreeView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect selected = visualRect(currentIndex());
        if (selected.isValid())
            emit ContextMenuWanted(viewport()->mapToGlobal(selected.center()));
        return;
    }
    if (NodeUnder(viewport()->mapFromGlobal(event->globalPos())).isValid())
        emit ContextMenuWanted(event->globalPos());
}

store::BookmarkNode* BookmarkTreeView::DropTargetAt(const QMimeData& carried,
                                                    const QPoint& position) const {
    store::BookmarkNode* target = tree_.NodeAt(indexAt(position));
    if (target == nullptr)
        return nullptr;
    if (const std::optional<store::BookmarkId> dragged = OwnDraggedUrl(carried)) {
        const store::BookmarkNode* url = tree_.Find(*dragged);
        if (url == nullptr || url == target)
            return nullptr;
        const bool sameGroup = url->Parent() == (target->Parent() ? target->Parent() : target);
        if (sameGroup)
            return target->Parent() != nullptr ? target : nullptr;
        return editing::GroupTakesAnotherUrl(*target) ? target : nullptr;
    }
    return editing::LinkOf(carried) && editing::GroupTakesAnotherUrl(*target) ? target : nullptr;
}

void BookmarkTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (OwnDraggedUrl(*event->mimeData()) || editing::LinkOf(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BookmarkTreeView::dragMoveEvent(QDragMoveEvent* event) {
    store::BookmarkNode* target = DropTargetAt(*event->mimeData(), event->position().toPoint());
    ShowDropTarget(target != nullptr ? tree_.IndexOf(*target) : QModelIndex());
    if (target == nullptr) {
        event->ignore();
        return;
    }
    event->setDropAction(OwnDraggedUrl(*event->mimeData()) ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void BookmarkTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    ShowDropTarget({});
    event->accept();
}

void BookmarkTreeView::dropEvent(QDropEvent* event) {
    ShowDropTarget({});
    const QMimeData& carried = *event->mimeData();
    store::BookmarkNode* target = DropTargetAt(carried, event->position().toPoint());
    if (target == nullptr) {
        event->ignore();
        return;
    }
    if (const std::optional<store::BookmarkId> dragged = OwnDraggedUrl(carried)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        emit UrlDropped(*dragged, *target);
    } else if (const std::optional<editing::DroppedLink> link = editing::LinkOf(carried)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit LinkDropped(*link, *target);
    }
}

void BookmarkTreeView::ShowDropTarget(const QModelIndex& target) {
    if (QPersistentModelIndex(target) == dropTarget_)
        return;
    dropTarget_ = target;
    viewport()->update();
}

void BookmarkTreeView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    if (!dropTarget_.isValid())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const QRect row = visualRect(dropTarget_);
    painter.drawRect(QRect(row.left(), row.top(), viewport()->width() - row.left(), row.height())
                         .adjusted(1, 1, -2, -2));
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
