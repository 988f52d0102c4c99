/*
 * Tests opening from the bookmark tree with the mouse. A middle click on a group opens all its
 * addresses in order, asking first when there are more than ten; a middle click on a URL opens
 * only that URL. A right click shows a context menu with the opening items followed by the edit
 * menu's items. The fixture writes four groups holding 3, 10, 11 and 37 URLs, then unfolds the
 * window. Questions and popup menus block inside the click, so WhileAsked and ContextMenuOf arm a
 * zero-time single-shot timer first; it fires inside the nested event loop, acts on the active box
 * or popup, and closes it.
 */
#include "support/Form1Fixture.h"

#include "common/Module1.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

using support::Line;
using support::S;

// A group of `count` URLs: "U1 https://1.example/" and on.
QStringList GroupLines(int group, int count) {
    const QString key = store::GroupKey(group);
    QStringList lines = {store::EntryLine(key, S("G%1").arg(count))};
    for (int url = 1; url <= count; ++url)
        lines.append(
            store::EntryLine(store::UrlKey(key, url), S("U%1 https://%1.example/").arg(url)));
    return lines;
}

// The addresses a group of `count` URLs must open, in key order from 1.
QStringList Addresses(int count) {
    QStringList addresses;
    for (int url = 1; url <= count; ++url)
        addresses.append(S("https://%1.example/").arg(url));
    return addresses;
}

class GroupOpening : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        // The counts sit around the threshold: 10 opens without asking and 11 asks, while 37 gives
        // a count in the question that no other group has.
        WriteList(GroupLines(1, 3) + GroupLines(2, 10) + GroupLines(3, 11) + GroupLines(4, 37));
        Start();
        ClickPicture();
    }

    // Group takes a zero-based top-level row of the model, unlike the Item indices used elsewhere.
    store::BookmarkNode& Group(int row) const {
        return *form->Bookmarks().NodeAt(form->Bookmarks().index(row, 0));
    }
    void MiddleClick(const store::BookmarkNode& node) const { ClickNode(node, Qt::MiddleButton); }

    // Runs `answer` on the question that `ask` brings up, if one comes; whether one came.
    static bool WhileAsked(const std::function<void()>& ask,
                           const std::function<void(QMessageBox&)>& answer) {
        bool asked = false;
        // The timer ends with this call: where no question came, it must not fire into a later
        // one.
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            // If the active modal widget is not a message box, or there is none, the cast gives
            // null, nothing is answered, and asked stays false.
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                answer(*question);
                // If the answer left the box open, rejecting it lets ask() return instead of
                // blocking the test.
                if (question->isVisible())
                    question->reject();
            }
        });
        look.start(0);
        ask();
        return asked;
    }

    // The context menu that a right click on the node brings up: its items' texts, and the one
    // named triggered.
    QStringList ContextMenuOf(const store::BookmarkNode& node, const QString& trigger = {}) const {
        QStringList items;
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            // If no popup is open when the timer fires, nothing is recorded and an empty list is
            // returned.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                // Separators are recorded as "-" so the expected lists can show where the menu's
                // lines fall.
                items.append(action->isSeparator() ? S("-") : action->text());
                if (action->text() == trigger)
                    chosen = action;
            }
            // The menu is closed before the chosen action is triggered, so the action runs with no
            // popup left open.
            menu->close();
            if (chosen != nullptr)
                chosen->trigger();
        });
        look.start(0);
        // The right click selects the node; the menu request is then sent separately, because a
        // mouse click sent by QTest brings no context-menu event.
        ClickNode(node, Qt::RightButton);
        AskForContextMenu(node);
        return items;
    }

    // The window system's request for the menu, which follows the right button's press.
    void AskForContextMenu(const store::BookmarkNode& node) const {
        QWidget& viewport = *Find<QTreeView>("TreeView1").viewport();
        const QPoint at =
            Find<QTreeView>("TreeView1").visualRect(form->Bookmarks().IndexOf(node)).center();
        // The event carries both the viewport-local point and its global position.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport.mapToGlobal(at));
        QApplication::sendEvent(&viewport, &request);
    }
};

TEST_F(GroupOpening, AMiddleClickOpensEveryAddressOfAGroupInOrderAskingPastTen) {
    struct Case {
        int row;
        int count;
        bool asks;
    };
    // Rows 0, 1 and 2 hold 3, 10 and 11 URLs; each case is answered with Open, so all three must
    // open every address, and none of them folds the window.
    for (const Case& tested : {Case{0, 3, false}, Case{1, 10, false}, Case{2, 11, true}}) {
        shell.opened.clear();
        const bool asked =
            WhileAsked([&] { MiddleClick(Group(tested.row)); },
                       [](QMessageBox& question) { question.button(QMessageBox::Open)->click(); });
        EXPECT_EQ(asked, tested.asks) << tested.count;
        EXPECT_EQ(shell.opened, Addresses(tested.count));
        EXPECT_FALSE(Module1::Collapsed);
    }
}

TEST_F(GroupOpening, TheQuestionSaysHowManyAndCancelOpensNothing) {
    QString text;
    const bool asked = WhileAsked([&] { MiddleClick(Group(3)); },
                                  [&](QMessageBox& question) {
                                      text = question.text();
                                      question.button(QMessageBox::Cancel)->click();
                                  });

    EXPECT_TRUE(asked);
    // The fourth group's 37 URLs give the count in the question.
    EXPECT_EQ(text, S("Open 37 addresses?"));
    EXPECT_TRUE(shell.opened.isEmpty());
}

// A middle click on a URL opens that address and nothing more, as a click does.
TEST_F(GroupOpening, AMiddleClickOnAUrlOpensItAsAClickDoes) {
    // The group is expanded so its URLs have visible rows; child 1 is the second URL, "U2".
    form->Bookmarks().SetExpanded(Group(1), true);
    MiddleClick(*Group(1).Children()[1]);

    EXPECT_EQ(shell.opened, QStringList{S("https://2.example/")});
    EXPECT_EQ(Find<QLineEdit>("Text1").text(), S("U2 https://2.example/"));
    EXPECT_TRUE(Module1::Collapsed);
}

TEST_F(GroupOpening, ARightClickShowsTheOpeningThenTheEditMenusItemsAndOpensNothing) {
    const QStringList editItems = {S("Add URL"), S("Add Group"), S("Rename"),  S("Delete"),
                                   S("Copy"),    S("-"),         S("Move Up"), S("Move Down"),
                                   S("-"),       S("Find...")};
    // A right click on a group shows "Open All" and also moves the selection to that group.
    EXPECT_EQ(ContextMenuOf(Group(0)), QStringList({S("Open All"), S("-")}) + editItems);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(form->Bookmarks().SelectedItem(), &Group(0));

    form->Bookmarks().SetExpanded(Group(0), true);
    // On a URL, the first item becomes "Open"; nothing opens, so the window stays unfolded.
    EXPECT_EQ(ContextMenuOf(*Group(0).Children()[2]), QStringList({S("Open"), S("-")}) + editItems);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(Module1::Collapsed);
}

// Where the window system shows the menu at the press, the menu takes the release: the press
// must not spoil the next click, which opens as any click does.
TEST_F(GroupOpening, AMenuShownAtThePressLeavesTheNextClickWhole) {
    form->Bookmarks().SetExpanded(Group(0), true);
    const store::BookmarkNode& url = *Group(0).Children()[0];
    auto& tree = Find<QTreeView>("TreeView1");
    const QPoint at = tree.visualRect(form->Bookmarks().IndexOf(url)).center();
    // The timer closes whatever popup the lone press brought up, standing in for the menu taking
    // the release.
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, at);
    AskForContextMenu(url);

    ClickNode(*Group(0).Children()[1]);

    EXPECT_EQ(shell.opened, QStringList{S("https://2.example/")});
}

TEST_F(GroupOpening, TheContextMenusOpeningItemsOpen) {
    // "Open All" opens all three of the first group's addresses; "Open" on a URL opens it and
    // folds the window, as a click does.
    ContextMenuOf(Group(0), S("Open All"));
    EXPECT_EQ(shell.opened, Addresses(3));

    shell.opened.clear();
    form->Bookmarks().SetExpanded(Group(0), true);
    ContextMenuOf(*Group(0).Children()[1], S("Open"));
    EXPECT_EQ(shell.opened, QStringList{S("https://2.example/")});
    EXPECT_TRUE(Module1::Collapsed);
}

} // namespace
