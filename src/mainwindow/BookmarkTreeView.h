#pragma once

#include "editing/DroppedLinks.h"
#include "store/BookmarkNode.h"

#include <QPersistentModelIndex>
#include <QTreeView>

namespace store {
class BookmarkTree;
}

namespace mainwindow {

// Shows the bookmark tree. The selection and the expanded groups are the store's: the view
// follows them and reports the user's changes back. A URL can be dragged out of it, to another
// place of the tree or to a browser; a link dragged in is dropped on a group or a URL, which is
// framed while the drag is over it.
class BookmarkTreeView final : public QTreeView {
    Q_OBJECT
public:
    BookmarkTreeView(store::BookmarkTree& tree, QWidget* parent = nullptr);

signals:
    // A mouse button went down anywhere on the tree.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A press and release of the left or right button on the same node's label.
    void NodeClick();
    // The Delete key, with any modifiers.
    void DeletePressed();
    // A press and release of the middle button on the same node's label.
    void MiddleClick(store::BookmarkNode& node);
    // The right button on a node, or the menu key: where the context menu goes.
    void ContextMenuWanted(const QPoint& globalPosition);
    // A link from outside dropped on a node.
    void LinkDropped(const editing::DroppedLink& link, store::BookmarkNode& target);
    // A URL of this tree dropped on a node.
    void UrlDropped(store::BookmarkId url, store::BookmarkNode& target);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    QPersistentModelIndex NodeUnder(const QPoint& position) const;
    void StartDrag(store::BookmarkNode& url);
    // The node that a drop at the position would go to, or null where it would be refused.
    store::BookmarkNode* DropTargetAt(const QMimeData& carried, const QPoint& position) const;
    void ShowDropTarget(const QModelIndex& target);

    store::BookmarkTree& tree_;
    QPersistentModelIndex pressedNode_;
    QPoint pressPosition_;
    QPersistentModelIndex dropTarget_;
};

} // namespace mainwindow
