#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

namespace store {
class BookmarkTree;
}

namespace mainwindow {

// Shows the bookmark tree. The selection and the expanded groups are the store's: the view
// follows them and reports the user's changes back.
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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    QPersistentModelIndex NodeUnder(const QPoint& position) const;

    store::BookmarkTree& tree_;
    QPersistentModelIndex pressedNode_;
};

} // namespace mainwindow
