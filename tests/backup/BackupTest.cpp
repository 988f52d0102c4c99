/*
 * Tests for the backup, restore and "keep in" commands of the main form, driven through its
 * actions. Each test sets the scripted file dialog's answer, and sometimes its filter, before it
 * triggers an action by name. It then checks the list tree, the caption, the files on disk, the
 * message box and the error stream. The BackupAndRestore fixture writes a four-line list before
 * the form starts, so every test begins from the same tree. The tests cover the default backup
 * name, the choice between the list format and bookmarks HTML, restores that stop early or are
 * refused, backups that fail, and restores over a list that could not be read.
 */
#include "backup/BackupCommands.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "support/FileRights.h"
#include "support/FileSizeLimit.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using support::Line;
using support::S;

using support::KeyedTexts;

TEST(DefaultBackupName, CarriesTheDateWithMonthAndDayInTwoDigits) {
    // Month and day are padded to two digits but the year is not: the last case, 999-10-01, gives
    // "999" + "10" + "01".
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
    // The base setup runs first and the list is written before Start, so the form reads these four
    // lines when it opens.
    void SetUp() override {
        Form1Fixture::SetUp();
        WriteList(Lines);
        Start();
    }

    QString PathOf(const char* name) const { return folder.filePath(S(name)); }
    QString UrlBar() const { return Find<QLineEdit>("Text1").text(); }
    // Bookmark items are numbered from 1 to Count inclusive, so the loop starts at 1.
    bool AnyExpanded() const {
        for (int index = 1; index <= form->Bookmarks().Count(); ++index) {
            if (form->Bookmarks().Item(index)->Expanded())
                return true;
        }
        return false;
    }

    // Two groups, ZU01 and ZU02, each with one URL whose key is the group key, a space and a
    // number.
    const QStringList Lines = {Line("ZU01", "News"), Line("ZU02", "Tools"),
                               Line("ZU01 01", "A http://a/"), Line("ZU02 01", "T http://t/")};
};

TEST_F(BackupAndRestore, BackupAsksWithTheFilterAndTodaysNameAndShowsTheFileInTheCaption) {
    // With today fixed at 2026-03-05, the suggested name must be AddressList-20260305.dat.
    clock.today = QDate(2026, 3, 5);
    fileDialog.nextAnswer = PathOf("AddressList-20260305.dat");

    Trigger("f_backup");

    // ASSERT so that requests[0] below is known to exist.
    ASSERT_EQ(fileDialog.purposes, QStringList{S("save")});
    EXPECT_EQ(fileDialog.requests[0].filters,
              (QStringList{S("Addr*.dat (Addr*.dat)"), S("Bookmarks HTML (*.html *.htm)")}));
    EXPECT_EQ(fileDialog.requests[0].fileName, S("AddressList-20260305.dat"));
    EXPECT_EQ(form->windowTitle(), S("AddressList-20260305.dat"));
    // A list-format backup holds the same lines as the list file itself.
    EXPECT_EQ(store::ReadListLines(PathOf("AddressList-20260305.dat")),
              store::ReadListLines(ListPath()));
}

TEST_F(BackupAndRestore, ABackupRestoredAfterChangesGivesBackTheSameTree) {
    const KeyedTexts atBackup = support::NodesOf(form->Bookmarks());
    fileDialog.nextAnswer = PathOf("Addr-backup.dat");
    Trigger("f_backup");
    // Removing item 1 shifts the rest up, so the SetText below renames what was item 2.
    form->Bookmarks().Remove(1);
    form->Bookmarks().SetText(*form->Bookmarks().Item(1), S("Changed"));
    // The URL bar is read after the changes, so the check below shows that the restore does not
    // touch it.
    const QString urlBar = UrlBar();

    fileDialog.nextAnswer = PathOf("Addr-backup.dat");
    Trigger("f_restore");

    EXPECT_EQ(fileDialog.purposes, (QStringList{S("save"), S("open")}));
    // Unlike a backup, a restore suggests no file name.
    EXPECT_EQ(fileDialog.requests[1].fileName, QString());
    EXPECT_EQ(support::NodesOf(form->Bookmarks()), atBackup);
    EXPECT_EQ(form->windowTitle(), S("Addr-backup.dat"));
    EXPECT_EQ(UrlBar(), urlBar);
    EXPECT_FALSE(AnyExpanded());
}

// Reading stops at the first line that is not an entry: a blank line or a line without a
// separator. The lines after it are never read, even if they are valid.
TEST_F(BackupAndRestore, RestoreReadsUpToTheFirstLineThatIsNoEntry) {
    const std::pair<QStringList, KeyedTexts> cases[] = {
        {{Line("ZU01", "Seen"), S("   "), Line("ZU02", "Hidden")}, {{S("ZU01"), S("Seen")}}},
        {{Line("ZU01", "Seen"), Line("ZU01 01", "U http://u/"), S("no separator"),
          Line("ZU02", "Hidden")},
         {{S("ZU01"), S("Seen")}, {S("ZU01 01"), S("U http://u/")}}},
    };
    for (const auto& [lines, nodes] : cases) {
        support::WriteListFileLines(PathOf("Addr-cut.dat"), lines);
        fileDialog.nextAnswer = PathOf("Addr-cut.dat");
        // The caption is reset on each pass, so the check below shows that this restore set it.
        form->setWindowTitle(S("Tarnwick"));

        Trigger("f_restore");

        EXPECT_EQ(support::NodesOf(form->Bookmarks()), nodes);
        EXPECT_EQ(form->windowTitle(), S("Addr-cut.dat"));
    }
}

// No answer is set, so both dialogs are cancelled. Both still count as requests, which is why two
// purposes are recorded.
TEST_F(BackupAndRestore, CancelChangesNothing) {
    const KeyedTexts before = support::NodesOf(form->Bookmarks());
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);

    Trigger("f_backup");
    Trigger("f_restore");

    EXPECT_EQ(fileDialog.purposes.size(), 2);
    EXPECT_EQ(support::NodesOf(form->Bookmarks()), before);
    // "Tarnwick" is the caption at start; a cancelled command leaves it as it was.
    EXPECT_EQ(form->windowTitle(), S("Tarnwick"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore);
}

TEST_F(BackupAndRestore, ABackupOverALongerFileLeavesOnlyTheNewContent) {
    support::WriteListFileLines(PathOf("Addr-old.dat"),
                                QStringList(50, Line("ZU01", "a long line of an older list")));
    // An empty tree makes an empty backup, so empty bytes prove that the older, longer file was
    // truncated and not only overwritten from its start.
    form->Bookmarks().Clear();

    fileDialog.nextAnswer = PathOf("Addr-old.dat");
    Trigger("f_backup");

    EXPECT_EQ(support::ReadBytes(PathOf("Addr-old.dat")), QByteArray());
}

// The format follows the chosen name's extension, and the chosen filter for any other name.
TEST_F(BackupAndRestore, TheFilterOrTheNameChoosesTheBookmarksHtmlFormat) {
    const QString html = backup::BookmarksHtmlFilter;
    const QString list = backup::BackupFilter;
    // Extensions are matched without regard to case, as .HTM shows. An .html name wins over the
    // list filter, and a .dat name wins over the HTML filter. Only a name with neither extension
    // follows the filter.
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
        // The Netscape bookmark header at the start of the file marks the HTML format.
        EXPECT_EQ(bytes.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"), isHtml) << name;
        EXPECT_EQ(form->windowTitle(), S(name));

        // The tree is cleared before the restore, so the equality check shows that the restore
        // rebuilt it.
        form->Bookmarks().Clear();
        fileDialog.nextAnswer = PathOf(name);
        fileDialog.nextFilter = filter;
        Trigger("f_restore");
        EXPECT_EQ(support::NodesOf(form->Bookmarks()), before) << name;
        EXPECT_EQ(form->windowTitle(), S(name));
    }
}

TEST_F(BackupAndRestore, RestoringABookmarksFileSaysHowManyWereLeftOut) {
    // The loose link sits at the top level, the folder holds 110 links, and the last link's URL
    // holds an encoded CR LF.
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1><TITLE>Browser</TITLE><DL>"
                      "<DT><A HREF=\"http://loose/\">Loose one</A>"
                      "<DT><H3>Big folder</H3><DL>";
    for (int number = 1; number <= 110; ++number)
        html += "<DT><A HREF=\"http://b/" + QByteArray::number(number) + "\">B</A>";
    html += "</DL><DT><A HREF=\"http://line/&#13;&#10;break\">Broken</A>";
    support::WriteBytes(PathOf("export.html"), html);
    fileDialog.nextAnswer = PathOf("export.html");

    Trigger("f_restore");

    // 110 links in the folder minus the 99 a group keeps gives 11, and the link with the line
    // break inside its URL makes 12.
    EXPECT_EQ(form->windowTitle(), S("export.html (12 left out)"));
    // Two groups (the title's group and the folder's), the one loose link, and the 99 links kept
    // from the folder.
    ASSERT_EQ(form->Bookmarks().Count(), 2 + 1 + 99);
    EXPECT_EQ(form->Bookmarks().Item(1)->Text(), S("Browser"));
    // The spaces in the folder name and in the link name are dropped, as "Bigfolder" and
    // "Looseone" show.
    EXPECT_EQ(form->Bookmarks().Item(2)->Text(), S("Bigfolder"));
    EXPECT_EQ(form->Bookmarks().Item(3)->Text(), S("Looseone http://loose/"));
}

// Each refusal is told in the message box and on the error stream; the list stays as it was, and
// neither its file nor the backups folder is written.
TEST_F(BackupAndRestore, ARestoreOfAFileThatIsNoListChangesNothingAndSaysWhy) {
    // make creates what sits at the case's path, and why is the part of the message between the
    // path and " The list is unchanged."
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* why;
    };
    const auto bytes = [](const char* text) {
        return [text](const QString& path) { support::WriteBytes(path, text); };
    };
    // The file's content is a valid bookmarks file, so only the write-only permission can cause
    // the refusal.
    const auto unreadable = [](const QString& path) {
        support::WriteBytes(path, "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>G</H3></DL>");
        ASSERT_TRUE(QFile(path).setPermissions(QFileDevice::WriteOwner));
    };
    const Case cases[] = {
        {"Addr-empty.dat", bytes(""), " holds no bookmarks."},
        {"Addr-cut.dat",
         [](const QString& path) {
             support::WriteListFileLines(path, {S(""), Line("ZU01", "Hidden")});
         },
         " holds no bookmarks."},
        {"Addr-orphans.dat",
         [](const QString& path) {
             support::WriteListFileLines(path, {Line("ZU01 01", "Lost http://lost/")});
         },
         " holds no bookmarks."},
        {"Addr-other-key.dat",
         [](const QString& path) {
             // A list file whose bytes were scrambled with another key.
             QByteArray otherKey = (Line("ZU01", "News") + S("\r\n")).toLatin1();
             for (char& byte : otherKey)
                 byte = static_cast<char>(byte ^ 0x33 ^ store::ListFileScrambleKey);
             support::WriteBytes(path, support::Scrambled(otherKey));
         },
         " holds no bookmarks."},
        {"empty.html", bytes(""), " is not a bookmarks file."},
        {"no-folders.html",
         bytes("<!DOCTYPE NETSCAPE-Bookmark-file-1><TITLE>Bookmarks</TITLE><DL><p></DL><p>"),
         " holds no bookmarks."},
        {"page.html", bytes("<html><body><a href=\"http://a/\">A</a></body></html>"),
         " is not a bookmarks file."},
        {"Addr-missing.dat", [](const QString&) {}, " can't be read: No such file or directory."},
        {"missing.html", [](const QString&) {}, " can't be read: No such file or directory."},
        {"Addr-folder.dat", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
         " can't be read: it is not a regular file."},
        {"Addr-unreadable.dat", unreadable, " can't be read: Permission denied."},
        {"unreadable.html", unreadable, " can't be read: Permission denied."},
    };
    WithoutFileModeOverride asAnyUser;
    const KeyedTexts before = support::NodesOf(form->Bookmarks());
    // The list file's bytes are kept to show that no refused restore writes them.
    const QByteArray listBytes = support::ReadBytes(ListPath());
    for (const Case& tested : cases) {
        // Cleared on each pass, because each case expects exactly one message.
        messageBox.shown.clear();
        tested.make(PathOf(tested.name));
        fileDialog.nextAnswer = PathOf(tested.name);
        testing::internal::CaptureStderr();

        Trigger("f_restore");
        // Pending events are processed, so a message or save queued by the restore would show in
        // the checks below.
        QCoreApplication::processEvents();

        const std::string said = testing::internal::GetCapturedStderr();
        const QString message = PathOf(tested.name) + S(tested.why) + S(" The list is unchanged.");
        EXPECT_EQ(messageBox.shown, QStringList{message}) << tested.name;
        EXPECT_EQ(said, "tarnwick: " + message.toStdString() + "\n");
        EXPECT_EQ(support::NodesOf(form->Bookmarks()), before) << tested.name;
        EXPECT_EQ(form->windowTitle(), S("Tarnwick")) << tested.name;
        EXPECT_EQ(support::ReadBytes(ListPath()), listBytes) << tested.name;
        // A refused restore must not even create the backups folder.
        EXPECT_FALSE(QFileInfo::exists(form->ListFile().BackupsFolder())) << tested.name;
    }
}

// A restore of the wrong file can be undone: the list that it replaced is in the backups folder.
// A group without URLs is a list too, and is restored.
TEST_F(BackupAndRestore, ARestoreKeepsTheReplacedListInTheBackupsFolder) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"Addr-saved.dat", store::ScrambledListBytes(QString(Line("ZU01", "Saved") + S("\r\n")))},
        {"export.html", "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>Saved</H3><DL></DL></DL>"},
    };
    for (const auto& [name, bytes] : cases) {
        // Taken before each restore, since the second case replaces the list that the first case
        // restored.
        const QStringList replaced = support::SavedLinesOf(form->Bookmarks());
        const QDir backups(form->ListFile().BackupsFolder());
        support::WriteBytes(PathOf(name), bytes);
        fileDialog.nextAnswer = PathOf(name);

        Trigger("f_restore");

        EXPECT_EQ(form->windowTitle(), S(name));
        EXPECT_EQ(form->Bookmarks().Item(1)->Text(), S("Saved")) << name;
        const QStringList kept = backups.entryList(QDir::Files);
        ASSERT_EQ(kept.size(), 1) << name;
        // The kept copy's name ends in "-restored.dat", and it holds the replaced list's saved
        // lines.
        EXPECT_TRUE(kept[0].endsWith(S("-restored.dat"))) << kept[0].toStdString();
        EXPECT_EQ(store::ReadListLines(backups.filePath(kept[0])), replaced) << name;
        EXPECT_EQ(messageBox.shown, QStringList()) << name;
        // The folder is removed, so the next case again expects exactly one kept file.
        ASSERT_TRUE(QDir(backups).removeRecursively());
    }
}

// A list that can't be kept first is not replaced, as the restore could not be undone.
TEST_F(BackupAndRestore, ARestoreWhoseReplacedListCanNotBeKeptChangesNothing) {
    const QString backups = form->ListFile().BackupsFolder();
    // Only the parent is created, so a plain file can take the backups folder's place and the
    // folder can't be made.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(backups).path()));
    support::WriteBytes(backups, "a file where the backups folder would be");
    support::WriteListFileLines(PathOf("Addr-saved.dat"), {Line("ZU01", "Saved")});
    const KeyedTexts before = support::NodesOf(form->Bookmarks());
    fileDialog.nextAnswer = PathOf("Addr-saved.dat");
    testing::internal::CaptureStderr();

    Trigger("f_restore");

    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(support::NodesOf(form->Bookmarks()), before);
    EXPECT_EQ(form->windowTitle(), S("Tarnwick"));
    const QString message = PathOf("Addr-saved.dat") +
                            S(" is not restored: the list it would replace can't be kept in ") +
                            backups + S(". The list is unchanged.");
    EXPECT_EQ(messageBox.shown, QStringList{message});
    EXPECT_EQ(said, "tarnwick: " + message.toStdString() + "\n");
}

// A backup that fails says why, leaves the caption as it was, and leaves no file behind.
TEST_F(BackupAndRestore, AFailedBackupSaysWhyAndWritesNothing) {
    struct Case {
        const char* name;
        const char* why;
        // Most cases need no preparation, so by default this does nothing.
        std::function<void()> prepare = [] {};
    };
    // The size limit is set by the full-disk cases and reset right after the backup, so it holds
    // only while the backup writes.
    std::optional<support::FileSizeLimit> fullDisk;
    const Case cases[] = {
        {"missing/Addr-b.dat", "No such file or directory"},
        {"missing/bookmarks.html", "No such file or directory"},
        {"Addr-folder.dat", "Filename refers to a directory",
         [&] { ASSERT_TRUE(QDir(folder.path()).mkdir(S("Addr-folder.dat"))); }},
        {"read-only/Addr-b.dat", "Permission denied",
         [&] {
             ASSERT_TRUE(QDir(folder.path()).mkdir(S("read-only")));
             ASSERT_TRUE(QFile(PathOf("read-only"))
                             .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
         }},
        {"Addr-full.dat", "the disk is full", [&] { fullDisk.emplace(200); }},
        {"full.html", "the disk is full", [&] { fullDisk.emplace(200); }},
    };
    // The list's file outgrows the full disk's limit, which the captured error line must not.
    form->Bookmarks().SetText(*form->Bookmarks().Item(1), QString(300, u'N'));
    // Saved first, so the list file on disk already holds the 300-character text before any limit
    // applies.
    ASSERT_TRUE(form->ListFile().Save());
    WithoutFileModeOverride asAnyUser;
    for (const Case& tested : cases) {
        messageBox.shown.clear();
        tested.prepare();
        const QString path = PathOf(tested.name);
        // The folder's listing before the backup is kept to show that a failed backup leaves no
        // partial file behind.
        const QStringList filesBefore = QDir(QFileInfo(path).path()).entryList();
        fileDialog.nextAnswer = path;
        testing::internal::CaptureStderr();

        Trigger("f_backup");

        const std::string said = testing::internal::GetCapturedStderr();
        fullDisk.reset();
        const QString message =
            path + S(" can't be written: ") + S(tested.why) + S(". No backup was made.");
        EXPECT_EQ(messageBox.shown, QStringList{message}) << tested.name;
        EXPECT_EQ(said, "tarnwick: " + message.toStdString() + "\n");
        EXPECT_EQ(form->windowTitle(), S("Tarnwick")) << tested.name;
        EXPECT_FALSE(QFileInfo(path).isFile()) << tested.name;
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(), filesBefore) << tested.name;
    }
}

using RestoreOverAnUnreadableList = Form1Fixture;

// The user chose a list in place of the one that could not be read: that list is kept.
TEST_F(RestoreOverAnUnreadableList, TheRestoredListIsWrittenAtExit) {
    // A folder in place of the list file makes the list unreadable at start.
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("AddressList.dat")));
    support::WriteListFileLines(folder.filePath(S("Addr-saved.dat")), {Line("ZU01", "Saved")});
    Start();
    fileDialog.nextAnswer = folder.filePath(S("Addr-saved.dat"));

    Trigger("f_restore");
    // The folder is removed before closing, so the list file can then be written at exit.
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
    // A write-only list can't be read at start, yet it can still be written.
    ASSERT_TRUE(list.setPermissions(QFileDevice::WriteOwner));
    Start();
    ASSERT_EQ(form->windowTitle(), S("Tarnwick - the list can't be read"));
    fileDialog.nextAnswer = folder.filePath(S("Addr-saved.dat"));

    Trigger("f_restore");

    // The save after the restore may complete later, so the caption is polled for up to 3000 ms
    // instead of being checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle() == S("Addr-saved.dat"); }, 3000))
        << form->windowTitle().toStdString();
    // Read permission is given back only so the test can read the written list.
    ASSERT_TRUE(list.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(store::ReadListLines(ListPath()), (QStringList{Line("ZU01", "Saved"), S("")}));
}

// File, "Keep the List In...": the folder that the user picks gets the list, every later start
// uses it, and the caption names it; a folder that can't take it gets a message and changes
// nothing.
TEST_F(BackupAndRestore, KeepTheListInTakesItToTheChosenFolder) {
    const QString synced = PathOf("Sync");
    // The list keeps its usual file name inside the chosen folder.
    const QString target = synced + S("/") + store::ListFileName;
    ASSERT_TRUE(QDir().mkpath(synced));
    fileDialog.nextAnswer = synced;
    Trigger("f_keepin");

    EXPECT_EQ(fileDialog.purposes, QStringList{S("folder")});
    EXPECT_EQ(form->windowTitle(), target);
    EXPECT_EQ(store::ReadListLines(target), Lines + QStringList{S("")});
    // Every later start uses this path.
    EXPECT_EQ(form->ListFile().ListPath(), target);
    EXPECT_TRUE(messageBox.shown.isEmpty());

    // A path that does not exist is refused with a message, and the list path stays at the folder
    // chosen before.
    fileDialog.nextAnswer = PathOf("nowhere");
    Trigger("f_keepin");
    ASSERT_EQ(messageBox.shown.size(), 1);
    EXPECT_EQ(messageBox.shown.front(),
              S("The list is not kept in %1: %1 is not a folder.").arg(PathOf("nowhere")));
    EXPECT_EQ(form->ListFile().ListPath(), target);

    // With no answer the dialog is cancelled, so no message is added to the one already shown.
    fileDialog.nextAnswer.reset();
    Trigger("f_keepin");
    EXPECT_EQ(messageBox.shown.size(), 1);
}

} // namespace
