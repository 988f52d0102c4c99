#include "backup/BackupCommands.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>

namespace {

using support::Line;
using support::S;

using support::KeyedTexts;

TEST(DefaultBackupName, CarriesTheDateWithMonthAndDayInTwoDigits) {
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2026, 3, 5), "AddressList-20260305.dat"},
        {QDate(2026, 12, 12), "AddressList-20261212.dat"},
        {QDate(2027, 1, 31), "AddressList-20270131.dat"},
        {QDate(999, 10, 1), "AddressList-9991001.dat"},
    };
    for (const auto& [date, name] : cases)
        EXPECT_EQ(backup::DefaultBackupName(date), S(name));
}

class BackupAndRestore : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        WriteList(Lines);
        Start();
    }

    void Trigger(const char* action) const { Find<QAction>(action).trigger(); }
    QString PathOf(const char* name) const { return folder.filePath(S(name)); }
    QString UrlBar() const { return Find<QLineEdit>("Text1").text(); }
    bool AnyExpanded() const {
        for (int index = 1; index <= form->Bookmarks().Count(); ++index) {
            if (form->Bookmarks().Item(index)->Expanded())
                return true;
        }
        return false;
    }

    const QStringList Lines = {Line("ZU01", "News"), Line("ZU02", "Tools"),
                               Line("ZU01 01", "A http://a/"), Line("ZU02 01", "T http://t/")};
};

TEST_F(BackupAndRestore, BackupAsksWithTheFilterAndTodaysNameAndShowsTheFileInTheCaption) {
    clock.today = QDate(2026, 3, 5);
    fileDialog.nextAnswer = PathOf("AddressList-20260305.dat");

    Trigger("f_backup");

    ASSERT_EQ(fileDialog.purposes, QStringList{S("save")});
    EXPECT_EQ(fileDialog.requests[0].filter, S("Addr*.dat"));
    EXPECT_EQ(fileDialog.requests[0].fileName, S("AddressList-20260305.dat"));
    EXPECT_EQ(form->windowTitle(), S("AddressList-20260305.dat"));
    EXPECT_EQ(store::ReadListLines(PathOf("AddressList-20260305.dat")),
              store::ReadListLines(ListPath()));
}

TEST_F(BackupAndRestore, ABackupRestoredAfterChangesGivesBackTheSameTree) {
    const KeyedTexts atBackup = support::NodesOf(form->Bookmarks());
    fileDialog.nextAnswer = PathOf("Addr-backup.dat");
    Trigger("f_backup");
    form->Bookmarks().Remove(1);
    form->Bookmarks().SetText(*form->Bookmarks().Item(1), S("Changed"));
    const QString urlBar = UrlBar();

    fileDialog.nextAnswer = PathOf("Addr-backup.dat");
    Trigger("f_restore");

    EXPECT_EQ(fileDialog.purposes, (QStringList{S("save"), S("open")}));
    EXPECT_EQ(fileDialog.requests[1].fileName, QString());
    EXPECT_EQ(support::NodesOf(form->Bookmarks()), atBackup);
    EXPECT_EQ(form->windowTitle(), S("Addr-backup.dat"));
    EXPECT_EQ(UrlBar(), urlBar);
    EXPECT_FALSE(AnyExpanded());
}

TEST_F(BackupAndRestore, RestoreReadsUpToTheFirstLineThatIsNoEntry) {
    const std::pair<QStringList, KeyedTexts> cases[] = {
        {{}, {}},
        {{S(""), Line("ZU01", "Hidden")}, {}},
        {{S("no separator"), Line("ZU01", "Hidden")}, {}},
        {{Line("ZU01", "Seen"), S("   "), Line("ZU02", "Hidden")}, {{S("ZU01"), S("Seen")}}},
    };
    for (const auto& [lines, nodes] : cases) {
        support::WriteListFileLines(PathOf("Addr-cut.dat"), lines);
        fileDialog.nextAnswer = PathOf("Addr-cut.dat");
        form->setWindowTitle(S("Tarnwick"));

        Trigger("f_restore");

        EXPECT_EQ(support::NodesOf(form->Bookmarks()), nodes);
        EXPECT_EQ(form->windowTitle(), S("Addr-cut.dat"));
    }
}

TEST_F(BackupAndRestore, CancelChangesNothing) {
    const KeyedTexts before = support::NodesOf(form->Bookmarks());
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);

    Trigger("f_backup");
    Trigger("f_restore");

    EXPECT_EQ(fileDialog.purposes.size(), 2);
    EXPECT_EQ(support::NodesOf(form->Bookmarks()), before);
    EXPECT_EQ(form->windowTitle(), S("Tarnwick"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore);
}

TEST_F(BackupAndRestore, AFailedBackupKeepsTheCaptionAndAFailedRestoreChangesNothing) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("Addr-folder.dat")));
    const KeyedTexts before = support::NodesOf(form->Bookmarks());

    fileDialog.nextAnswer = PathOf("Addr-folder.dat");
    Trigger("f_backup");
    EXPECT_EQ(form->windowTitle(), S("Tarnwick"));
    EXPECT_TRUE(QFileInfo(PathOf("Addr-folder.dat")).isDir());

    for (const char* unreadable : {"Addr-missing.dat", "Addr-folder.dat"}) {
        fileDialog.nextAnswer = PathOf(unreadable);
        Trigger("f_restore");
        EXPECT_EQ(support::NodesOf(form->Bookmarks()), before) << unreadable;
        EXPECT_EQ(form->windowTitle(), S("Tarnwick"));
    }
    EXPECT_FALSE(QFile::exists(PathOf("Addr-missing.dat")));
}

TEST_F(BackupAndRestore, ABackupOverALongerFileLeavesOnlyTheNewContent) {
    support::WriteListFileLines(PathOf("Addr-old.dat"),
                                QStringList(50, Line("ZU01", "a long line of an older list")));
    form->Bookmarks().Clear();

    fileDialog.nextAnswer = PathOf("Addr-old.dat");
    Trigger("f_backup");

    EXPECT_EQ(support::ReadBytes(PathOf("Addr-old.dat")), QByteArray());
}

using RestoreOverAnUnreadableList = Form1Fixture;

// The user chose a list in place of the one that could not be read: that list is kept.
TEST_F(RestoreOverAnUnreadableList, TheRestoredListIsWrittenAtExit) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("AddressList.dat")));
    support::WriteListFileLines(folder.filePath(S("Addr-saved.dat")), {Line("ZU01", "Saved")});
    Start();
    fileDialog.nextAnswer = folder.filePath(S("Addr-saved.dat"));

    Find<QAction>("f_restore").trigger();
    ASSERT_TRUE(QDir(folder.path()).rmdir(S("AddressList.dat")));
    form->close();

    EXPECT_EQ(store::ReadListLines(ListPath()), (QStringList{Line("ZU01", "Saved"), S("")}));
}

} // namespace
