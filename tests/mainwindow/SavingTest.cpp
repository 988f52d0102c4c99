#include "common/Module1.h"
#include "editing/Form2.h"
#include "store/ListFile.h"
#include "support/FileRights.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Text.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using support::Line;
using support::S;

class Saving : public Form1Fixture {
protected:
    QStringList LinesOfTree() const { return support::SavedLinesOf(form->Bookmarks()); }
};

// Each command's change is in the list file while the program still runs, so that a crash or
// a killed session can't lose it.
TEST_F(Saving, EveryCommandThatChangesTheTreeWritesTheList) {
    const QStringList start = {Line("ZU01", "News"), Line("ZU02", "Tools"),
                               Line("ZU01 01", "A http://a/"), Line("ZU01 02", "B http://b/")};
    support::WriteListFileLines(folder.filePath(S("Addr-saved.dat")), {Line("ZU01", "Saved")});
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"Add Group", [&] { TypeAndOk("e_addgroup", "Added"); }},
        {"Add URL", [&] { TypeAndOk("e_addURL", "Site", "http://site/"); }},
        {"Rename", [&] { TypeAndOk("e_rename", "Renamed"); }},
        {"Move Down", [&] { Trigger("e_down"); }},
        {"Delete",
         [&] {
             Trigger("e_del");
             QTest::mouseClick(&Dialog()->OkButton(), Qt::LeftButton);
         }},
        {"Restore", [&] {
             fileDialog.nextAnswer = folder.filePath(S("Addr-saved.dat"));
             Trigger("f_restore");
         }}};
    for (const auto& [name, command] : commands) {
        Module1::Reset();
        WriteList(start);
        Start();
        Select(1);
        const QStringList before = LinesOfTree();

        command();

        EXPECT_NE(LinesOfTree(), before) << name;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return store::ReadListLines(ListPath()) == LinesOfTree(); }, 2000))
            << name;
        form.reset();
    }
}

// The list file may not be opened at start-up, and be readable again by the time of a change
// and of the exit: the empty tree still must not take the list's place.
TEST_F(Saving, AListFileThatCouldNotBeOpenedIsNeverOverwritten) {
    WriteList({Line("ZU01", "News"), Line("ZU01 01", "A http://a.example/")});
    const QByteArray before = support::ReadBytes(ListPath());
    QFile list(ListPath());
    {
        WithoutFileModeOverride asAnyUser;
        ASSERT_TRUE(list.setPermissions(QFileDevice::WriteOwner));
        Start();
        ASSERT_TRUE(list.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        EXPECT_EQ(form->Bookmarks().Count(), 0);

        TypeAndOk("e_addgroup", "Added");
        ASSERT_EQ(form->Bookmarks().Count(), 1);
        Trigger("f_exit");
    }

    EXPECT_EQ(support::ReadBytes(ListPath()), before);
}

} // namespace
