#include "support/Form1Fixture.h"

#include "editing/Form2.h"
#include "mainwindow/BookmarkDrags.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

using support::Line;
using support::S;

QByteArray Utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

std::unique_ptr<QMimeData> MozillaLink(const char* url, const char* title) {
    auto data = std::make_unique<QMimeData>();
    data->setData(S("text/x-moz-url"), Utf16(S(url) + u'\n' + S(title)));
    return data;
}

std::unique_ptr<QMimeData> PlainText(const char* text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(S(text));
    return data;
}

class Drops : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        QStringList lines = {Line("ZU01", "News"),
                             Line("ZU02", "Search"),
                             Line("ZU03", "Full"),
                             Line("ZU01 01", "A https://a.example/"),
                             Line("ZU01 02", "B https://b.example/"),
                             Line("ZU01 03", "C https://c.example/"),
                             Line("ZU02 01", "G https://g.example/")};
        for (int url = 1; url <= store::MaxNumber; ++url)
            lines.append(store::EntryLine(store::UrlKey(S("ZU03"), url),
                                          S("F%1 https://f%1.example/").arg(url)));
        WriteList(lines);
        Start();
        ClickPicture();
        for (int group = 1; group <= 3; ++group)
            form->Bookmarks().SetExpanded(*form->Bookmarks().Item(group), true);
    }

    QTreeView& Tree() const { return Find<QTreeView>("TreeView1"); }
    store::BookmarkNode& Group(int row) const {
        return *form->Bookmarks().NodeAt(form->Bookmarks().index(row, 0));
    }
    QPoint CenterOf(const store::BookmarkNode& node) const {
        const QRect rect = Tree().visualRect(form->Bookmarks().IndexOf(node));
        EXPECT_TRUE(rect.isValid()) << "the node is not shown";
        return rect.center();
    }
    QStringList TextsOf(const store::BookmarkNode& group) const {
        QStringList texts;
        for (const store::BookmarkNode* url : group.Children())
            texts.append(url->Text());
        return texts;
    }

    // Drags the data over the widget to the position and drops it there, as the window system
    // does; whether the widget took the drop.
    static bool Drop(QWidget& widget, const QMimeData& data, const QPoint& position,
                     Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(position), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &drop);
        return drop.isAccepted();
    }
};

TEST_F(Drops, ALinkDroppedOnAGroupOrAUrlGoesLastInThatGroup) {
    ASSERT_TRUE(Drop(*Tree().viewport(), *MozillaLink("https://new.example/", "New Page"),
                     CenterOf(Group(0))));
    // Add URL shows its group alone unfolded.
    form->Bookmarks().SetExpanded(Group(1), true);
    ASSERT_TRUE(Drop(*Tree().viewport(), *PlainText("https://plain.example/x"),
                     CenterOf(*Group(1).Children()[0])));

    EXPECT_EQ(TextsOf(Group(0)),
              (QStringList{S("A https://a.example/"), S("B https://b.example/"),
                           S("C https://c.example/"), S("NewPage https://new.example/")}));
    EXPECT_EQ(TextsOf(Group(1)),
              (QStringList{S("G https://g.example/"), S("plain.example https://plain.example/x")}));
    // Written at once, as every change is.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QStringList saved = store::ReadListLines(ListPath()).value_or(QStringList());
        return saved.contains(Line("ZU01 04", "NewPage https://new.example/")) &&
               saved.contains(Line("ZU02 02", "plain.example https://plain.example/x"));
    }));
}

TEST_F(Drops, WhatCantBeAddedIsRefused) {
    const std::unique_ptr<QMimeData> link = MozillaLink("https://new.example/", "New");
    const auto before = support::NodesOf(form->Bookmarks());

    EXPECT_FALSE(Drop(*Tree().viewport(), *PlainText("groceries"), CenterOf(Group(0))));
    EXPECT_FALSE(Drop(*Tree().viewport(), *link, CenterOf(Group(2))))
        << "a group of 99 URLs took one more";
    EXPECT_FALSE(Drop(*Tree().viewport(), *link, CenterOf(*Group(2).Children()[5])));
    EXPECT_FALSE(Drop(*Tree().viewport(), *link, QPoint(5, Tree().viewport()->height() - 2)))
        << "empty space took a link";

    EXPECT_EQ(support::NodesOf(form->Bookmarks()), before);
}

// A URL of the tree dragged onto another group goes to its end; onto a URL of its own group,
// it moves there one place at a time.
TEST_F(Drops, AUrlDraggedInTheTreeMoves) {
    store::BookmarkNode& a = *Group(0).Children()[0];
    const store::BookmarkId aId = a.Id();
    ASSERT_TRUE(Drop(*Tree().viewport(), *std::unique_ptr<QMimeData>(mainwindow::DragDataOf(a)),
                     CenterOf(*Group(0).Children()[2])));
    EXPECT_EQ(TextsOf(Group(0)), (QStringList{S("B https://b.example/"), S("C https://c.example/"),
                                              S("A https://a.example/")}));
    EXPECT_EQ(form->Bookmarks().SelectedItem()->Id(), aId);

    store::BookmarkNode& c = *Group(0).Children()[1];
    const store::BookmarkId cId = c.Id();
    ASSERT_TRUE(Drop(*Tree().viewport(), *std::unique_ptr<QMimeData>(mainwindow::DragDataOf(c)),
                     CenterOf(Group(1))));
    EXPECT_EQ(TextsOf(Group(0)),
              (QStringList{S("B https://b.example/"), S("A https://a.example/")}));
    EXPECT_EQ(TextsOf(Group(1)),
              (QStringList{S("G https://g.example/"), S("C https://c.example/")}));
    EXPECT_EQ(form->Bookmarks().SelectedItem()->Id(), cId) << "the moved bookmark is another one";
    EXPECT_EQ(form->Bookmarks().SelectedItem()->Key(), S("ZU02 02"));

    store::BookmarkNode& b = *Group(0).Children()[0];
    EXPECT_FALSE(Drop(*Tree().viewport(), *std::unique_ptr<QMimeData>(mainwindow::DragDataOf(b)),
                      CenterOf(Group(2))))
        << "a group of 99 URLs took one more";
}

// What a URL of the tree carries out to a browser: its address, and its name as the title.
TEST_F(Drops, AUrlDraggedOutCarriesItsAddressAndName) {
    const std::unique_ptr<QMimeData> data(mainwindow::DragDataOf(*Group(1).Children()[0]));

    EXPECT_EQ(data->text(), S("https://g.example/"));
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl(S("https://g.example/"))});
    EXPECT_EQ(data->data(S("text/x-moz-url")), Utf16(S("https://g.example/\nG")));
}

// A link dropped on the URL bar opens Add URL for the selected URL's group, both fields filled.
TEST_F(Drops, ALinkDroppedOnTheUrlBarOpensAddUrlFilledIn) {
    form->Bookmarks().Select(*Group(1).Children()[0]);
    const QString barText = Find<QLineEdit>("Text1").text();
    bool asked = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            editing::Form2* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            asked = true;
            EXPECT_EQ(dialog->windowTitle(), S("Add URL"));
            EXPECT_EQ(dialog->NameField().text(), S("Maps"));
            EXPECT_EQ(dialog->UrlField().text(), S("https://maps.example/"));
            dialog->OkButton().click();
        });
    });

    ASSERT_TRUE(Drop(Find<QLineEdit>("Text1"), *MozillaLink("https://maps.example/", "Maps"),
                     QPoint(10, 5)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked && Group(1).Children().size() == 2; }));

    EXPECT_EQ(TextsOf(Group(1)),
              (QStringList{S("G https://g.example/"), S("Maps https://maps.example/")}));
    EXPECT_EQ(Find<QLineEdit>("Text1").text(), barText) << "the link was typed into the URL bar";
}

} // namespace
