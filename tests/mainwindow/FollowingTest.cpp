#include "editing/Form2.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using support::Line;
using support::S;

using Following = Form1Fixture;

// Another machine's version of the list comes while the item dialog is open: the rename acts on
// the group that was selected, wherever the reload put it.
TEST_F(Following, ARenameWhoseDialogWasOpenDuringAReloadRenamesTheSelectedGroup) {
    WriteList({Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU01 01", "A http://a/")});
    Start();
    Select(2);

    WhileWaiting("e_rename", [&](editing::Form2& dialog) {
        support::WriteListFileLines(ListPath() + S(".new"),
                                    {Line("ZU01", "First"), Line("ZU02", "News"),
                                     Line("ZU03", "Tools"), Line("ZU02 01", "A http://a/")});
        ASSERT_TRUE(QFile::remove(ListPath()));
        ASSERT_TRUE(QFile::rename(ListPath() + S(".new"), ListPath()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Bookmarks().Count() == 4; }));
        dialog.NameField().setText(S("Renamed"));
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });

    EXPECT_EQ(support::NodesOf(form->Bookmarks()),
              (support::KeyedTexts{{S("ZU01"), S("First")},
                                   {S("ZU02"), S("News")},
                                   {S("ZU03"), S("Renamed")},
                                   {S("ZU02 01"), S("A http://a/")}}));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return store::ReadListLines(ListPath()) ==
               QStringList{Line("ZU01", "First"), Line("ZU02", "News"), Line("ZU03", "Renamed"),
                           Line("ZU02 01", "A http://a/"), QString()};
    }));
}

} // namespace
