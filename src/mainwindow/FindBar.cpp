#include "mainwindow/FindBar.h"

#include "find/BookmarkFinder.h"
#include "mainwindow/FindLine.h"
#include "store/BookmarkTree.h"

#include <QEvent>
#include <QTreeView>

namespace mainwindow {

FindBar::FindBar(const store::BookmarkTree& tree, find::BookmarkFinder& finder, QWidget& urlBar,
                 QWidget& treeView)
    : QObject(&urlBar), tree_(tree), finder_(finder), urlBar_(urlBar), treeView_(treeView),
      line_(new FindLine(urlBar.parentWidget())),
      matchesView_(new QTreeView(treeView.parentWidget())) {
    line_->setObjectName(QStringLiteral("FindText"));
    line_->hide();
    matchesView_->setObjectName(QStringLiteral("FindResults"));
    matchesView_->setModel(&matches_);
    matchesView_->setHeaderHidden(true);
    matchesView_->setRootIsDecorated(true);
    matchesView_->setUniformRowHeights(true);
    matchesView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    matchesView_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The typing goes on in the line while the matches are clicked and scrolled.
    matchesView_->setFocusPolicy(Qt::NoFocus);
    matchesView_->setPalette(treeView.palette());
    matchesView_->hide();
    // The URL bar lies under the drop-down button's right end; the line does too.
    line_->stackUnder(&urlBar);
    urlBar.installEventFilter(this);
    treeView.installEventFilter(this);

    connect(line_, &QLineEdit::textEdited, this, [this] { ShowMatches(); });
    connect(line_, &QLineEdit::returnPressed, this, &FindBar::Choose);
    connect(line_, &FindLine::StepRequested, this, &FindBar::Step);
    connect(line_, &FindLine::Escaped, this, &FindBar::EndRequested);
    connect(matchesView_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (const store::BookmarkNode* url = matches_.UrlAt(index))
            emit Chosen(*url);
    });

    // The matches hold the tree's nodes: they are let go before the tree changes, and found
    // again after, the selected match kept where it is still there.
    const auto letGo = [this] {
        const store::BookmarkNode* selected =
            matches_.UrlAt(matchesView_->selectionModel()->currentIndex());
        kept_ = selected != nullptr ? selected->Id() : store::NewBookmark;
        matches_.Clear();
    };
    const auto findAgain = [this] {
        if (active_)
            ShowMatches(kept_);
    };
    connect(&tree, &QAbstractItemModel::modelAboutToBeReset, this, letGo);
    connect(&tree, &QAbstractItemModel::rowsAboutToBeRemoved, this, letGo);
    connect(&tree, &QAbstractItemModel::layoutAboutToBeChanged, this, letGo);
    connect(&tree, &QAbstractItemModel::modelReset, this, findAgain);
    connect(&tree, &QAbstractItemModel::rowsRemoved, this, findAgain);
    connect(&tree, &QAbstractItemModel::layoutChanged, this, findAgain);
    connect(&tree, &QAbstractItemModel::rowsInserted, this, [letGo, findAgain] {
        letGo();
        findAgain();
    });
    connect(&tree, &QAbstractItemModel::dataChanged, this, [letGo, findAgain] {
        letGo();
        findAgain();
    });
}

void FindBar::Start(const QString& text) {
    const bool wasActive = active_;
    if (!active_) {
        active_ = true;
        line_->setGeometry(urlBar_.geometry());
        matchesView_->setGeometry(treeView_.geometry());
        urlBar_.hide();
        line_->show();
    }
    // A find asked for again keeps what was typed, selected so that typing replaces it; a text
    // of its own is typed, to go on with.
    if (!text.isEmpty() || !wasActive)
        line_->setText(text);
    if (text.isEmpty())
        line_->selectAll();
    line_->setFocus();
    ShowMatches();
}

void FindBar::End() {
    if (!active_)
        return;
    active_ = false;
    matches_.Clear();
    line_->clear();
    line_->hide();
    matchesView_->hide();
    urlBar_.show();
    treeView_.show();
    treeView_.setFocus();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (watched == &urlBar_)
            line_->setGeometry(urlBar_.geometry());
        else
            matchesView_->setGeometry(treeView_.geometry());
    }
    return QObject::eventFilter(watched, event);
}

void FindBar::ShowMatches(store::BookmarkId keep) {
    if (line_->text().trimmed().isEmpty()) {
        matches_.Clear();
        matchesView_->hide();
        treeView_.show();
        return;
    }
    matches_.Show(finder_.Matches(line_->text()));
    matchesView_->expandAll();
    treeView_.hide();
    matchesView_->show();
    const store::BookmarkNode* kept = keep != store::NewBookmark ? tree_.Find(keep) : nullptr;
    const QModelIndex keptIndex = kept != nullptr ? matches_.IndexOf(*kept) : QModelIndex();
    SelectMatch(keptIndex.isValid() ? keptIndex : matches_.UrlAfter({}, 0));
}

void FindBar::Step(int step) {
    if (matchesView_->isVisible())
        SelectMatch(matches_.UrlAfter(matchesView_->selectionModel()->currentIndex(), step));
}

void FindBar::Choose() {
    if (const store::BookmarkNode* url =
            matches_.UrlAt(matchesView_->selectionModel()->currentIndex()))
        emit Chosen(*url);
}

void FindBar::SelectMatch(const QModelIndex& index) {
    matchesView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (index.isValid())
        matchesView_->scrollTo(index);
}

} // namespace mainwindow
