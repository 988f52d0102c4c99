#include "editing/Form2.h"
#include "store/ListBackups.h"
#include "store/ListFile.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QDir>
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

// Another machine's version would take most of the list away (a cut or emptied file, a broken
// peer): the bar keeps the list as it was, says so in the caption, and asks. Applied, the list
// as it was goes to the backups first; refused, the list goes back over the other version.
TEST_F(Following, AChangeThatTakesMostOfTheListAwayWaitsForTheUsersWord) {
    QStringList full;
    for (int group = 1; group <= 12; ++group)
        full << Line(qPrintable(QStringLiteral("ZU%1").arg(group, 2, 10, QChar(u'0'))),
                     qPrintable(QStringLiteral("Group %1").arg(group)));
    const QStringList cut = full.mid(0, 3);
    for (const bool apply : {true, false}) {
        WriteList(full);
        Start();
        form->ListFile().SetSettleTime(0);
        messageBox.answers = {apply};
        messageBox.asked.clear();

        support::WriteListFileLines(ListPath(), cut);
        form->ListFile().FollowFile();
        EXPECT_EQ(form->windowTitle(),
                  S("Tarnwick - held: another machine's list would remove 9 groups and 0 URLs"));
        EXPECT_EQ(form->Bookmarks().rowCount(), 12);

        ASSERT_TRUE(QTest::qWaitFor([&] { return !messageBox.asked.isEmpty(); }));
        EXPECT_TRUE(messageBox.asked.front().startsWith(
            S("Another machine's list would remove 9 groups and 0 URLs. Apply it?")));
        const QStringList expected = apply ? cut : full;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return store::ReadListLines(ListPath()) == expected + QStringList{QString()};
        })) << apply;
        EXPECT_EQ(form->Bookmarks().rowCount(), apply ? 3 : 12);
        EXPECT_EQ(form->windowTitle(), S("Tarnwick"));
        const QString replaced = QDir(store::ListBackups(ListPath(), clock).Folder())
                                     .filePath(S("AddressList-20260305-143015-replaced.dat"));
        EXPECT_EQ(QFile::exists(replaced), apply);
        form.reset();
        QDir(store::ListBackups(ListPath(), clock).Folder()).removeRecursively();
    }
}

} // namespace
