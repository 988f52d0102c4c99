#pragma once

#include "mainwindow/FindResults.h"
#include "store/BookmarkNode.h"

#include <QObject>

class QTreeView;

namespace find {
class BookmarkFinder;
}

namespace store {
class BookmarkTree;
}

namespace mainwindow {

class FindLine;

// The find of the main window: a line in the URL bar's place for the search text, and in the
// tree's place the matches, each under its group, narrowed at each typed character. The best
// match is selected, so that Enter alone opens it. The tree itself is never touched, so ending
// the find gives it back as it was; an empty search shows it.
class FindBar final : public QObject {
    Q_OBJECT
public:
    // The line and the matches are made beside the URL bar and the tree view, and follow their
    // places and sizes.
    FindBar(const store::BookmarkTree& tree, find::BookmarkFinder& finder, QWidget& urlBar,
            QWidget& treeView);

    void Start(const QString& text);
    void End();
    bool Active() const { return active_; }
    QTreeView& MatchesView() const { return *matchesView_; }

signals:
    // Enter, or a click on a match.
    void Chosen(const store::BookmarkNode& url);
    // Escape in the line.
    void EndRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Finds the line's text; the match of the bookmark `keep` stays selected where it is
    // still among the matches, else the best is.
    void ShowMatches(store::BookmarkId keep = store::NewBookmark);
    void Step(int step);
    void Choose();
    void SelectMatch(const QModelIndex& index);

    const store::BookmarkTree& tree_;
    find::BookmarkFinder& finder_;
    QWidget& urlBar_;
    QWidget& treeView_;
    FindLine* line_;
    QTreeView* matchesView_;
    FindResults matches_;
    bool active_ = false;
    // The selected match while the tree changes.
    store::BookmarkId kept_ = store::NewBookmark;
};

} // namespace mainwindow
