#include "backup/BackupCommands.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "support/FileRights.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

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
    EXPECT_EQ(fileDialog.requests[0].filters,
              (QStringList{S("Addr*.dat (Addr*.dat)"), S("Bookmarks HTML (*.html *.htm)")}));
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

// The format follows the chosen name's extension, and the chosen filter for any other name.
TEST_F(BackupAndRestore, TheFilterOrTheNameChoosesTheBookmarksHtmlFormat) {
    const QString html = backup::BookmarksHtmlFilter;
    const QString list = backup::BackupFilter;
    const std::tuple<const char*, QString, bool> cases[] = {
        {"Addr-a.dat", list, false},   {"Addr-b", list, false},   {"bookmarks.html", list, true},
        {"bookmarks.HTM", html, true}, {"bookmarks", html, true}, {"Addr-c.dat", html, false},
    };
    const KeyedTexts before = support::NodesOf(form->Bookmarks());
    for (const auto& [name, filter, isHtml] : cases) {
        fileDialog.nextAnswer = PathOf(name);
        fileDialog.nextFilter = filter;
        Trigger("f_backup");

        const QByteArray bytes = support::ReadBytes(PathOf(name));
        EXPECT_EQ(bytes.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"), isHtml) << name;
        EXPECT_EQ(form->windowTitle(), S(name));

        form->Bookmarks().Clear();
        fileDialog.nextAnswer = PathOf(name);
        fileDialog.nextFilter = filter;
        Trigger("f_restore");
        EXPECT_EQ(support::NodesOf(form->Bookmarks()), before) << name;
        EXPECT_EQ(form->windowTitle(), S(name));
    }
}

TEST_F(BackupAndRestore, RestoringABookmarksFileSaysHowManyWereLeftOut) {
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1><TITLE>Browser</TITLE><DL>"
                      "<DT><A HREF=\"http://loose/\">Loose one</A>"
                      "<DT><H3>Big folder</H3><DL>";
    for (int number = 1; number <= 110; ++number)
        html += "<DT><A HREF=\"http://b/" + QByteArray::number(number) + "\">B</A>";
    html += "</DL><DT><A HREF=\"http://line/&#13;&#10;break\">Broken</A>";
    support::WriteBytes(PathOf("export.html"), html);
    fileDialog.nextAnswer = PathOf("export.html");

    Trigger("f_restore");

    EXPECT_EQ(form->windowTitle(), S("export.html (12 left out)"));
    ASSERT_EQ(form->Bookmarks().Count(), 2 + 1 + 99);
    EXPECT_EQ(form->Bookmarks().Item(1)->Text(), S("Browser"));
    EXPECT_EQ(form->Bookmarks().Item(2)->Text(), S("Bigfolder"));
    EXPECT_EQ(form->Bookmarks().Item(3)->Text(), S("Looseone http://loose/"));
}

TEST_F(BackupAndRestore, AFileThatIsNoBookmarksFileChangesNothing) {
    support::WriteBytes(PathOf("page.html"),
                        "<html><body><a href=\"http://a/\">A</a></body></html>");
    const KeyedTexts before = support::NodesOf(form->Bookmarks());
    fileDialog.nextAnswer = PathOf("page.html");

    Trigger("f_restore");

    EXPECT_EQ(support::NodesOf(form->Bookmarks()), before);
    EXPECT_EQ(form->windowTitle(), S("Tarnwick"));
}

using RestoreOverAnUnreadableList = Form1Fixture;

// The user chose a list in place of the one that could not be read: that list is kept.
TEST_F(RestoreOverAnUnreadableList, TheRestoredListIsWrittenAtExit) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("AddressList.dat")));
    support::WriteListFileLines(folder.filePath(S("Addr-saved.dat")), {Line("ZU01", "Saved")});
    Start();
    fileDialog.nextAnswer = folder.filePath(S("Addr-saved.dat"));

    Trigger("f_restore");
    ASSERT_TRUE(QDir(folder.path()).rmdir(S("AddressList.dat")));
    form->close();

    EXPECT_EQ(store::ReadListLines(ListPath()), (QStringList{Line("ZU01", "Saved"), S("")}));
}

// The list file still can't be read: the restored list takes its place at once, as any change
// is saved, and the caption no longer says that the list can't be read.
TEST_F(RestoreOverAnUnreadableList, TheRestoredListIsWrittenAtOnceOverTheFile) {
    WriteList({Line("ZU01", "Unreadable")});
    support::WriteListFileLines(folder.filePath(S("Addr-saved.dat")), {Line("ZU01", "Saved")});
    QFile list(ListPath());
    WithoutFileModeOverride asAnyUser;
    ASSERT_TRUE(list.setPermissions(QFileDevice::WriteOwner));
    Start();
    ASSERT_EQ(form->windowTitle(), S("Tarnwick - the list can't be read"));
    fileDialog.nextAnswer = folder.filePath(S("Addr-saved.dat"));

    Trigger("f_restore");

    EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle() == S("Addr-saved.dat"); }, 3000))
        << form->windowTitle().toStdString();
    ASSERT_TRUE(list.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(store::ReadListLines(ListPath()), (QStringList{Line("ZU01", "Saved"), S("")}));
}

} // namespace
