#include "mainwindow/SessionFollowing.h"
#include "platform/SessionEnd.h"
#include "store/ListBackups.h"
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
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

using support::Line;
using support::S;

// The program folder, which holds the list, can't be written while the test says so, as for
// a user whom the folder's rights bind.
class UnsavedList : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        WriteList({Line("ZU01", "News"), Line("ZU01 01", "A http://a/")});
        // The data folder lies in the program folder, which is made read-only below.
        ASSERT_TRUE(QDir().mkpath(folder.filePath(S("data/tarnwick"))));
        Start();
    }
    void SetFolderWritable(bool writable) const {
        QFile(folder.path())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                            (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions()));
    }
    QStringList LinesOfTree() const { return support::SavedLinesOf(form->Bookmarks()); }
};

TEST_F(UnsavedList, TheCaptionSaysThatTheListIsNotSavedAndWhyUntilItIs) {
    WithoutFileModeOverride asAnyUser;
    SetFolderWritable(false);

    TypeAndOk("e_addgroup", "Added");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form->windowTitle() == S("Tarnwick - not saved: Permission denied"); }));

    SetFolderWritable(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle() == S("Tarnwick"); }, 3000));
    EXPECT_EQ(store::ReadListLines(ListPath()), LinesOfTree());
}

TEST_F(UnsavedList, AnExitWithChangesThatCouldNotBeSavedAsksWhereToSaveThem) {
    WithoutFileModeOverride asAnyUser;
    const QString elsewhere = folder.filePath(S("data/Elsewhere.dat"));
    SetFolderWritable(false);
    TypeAndOk("e_addgroup", "Added");
    fileDialog.nextAnswer = elsewhere;

    Trigger("f_exit");

    ASSERT_EQ(fileDialog.purposes, QStringList{S("save")});
    EXPECT_TRUE(fileDialog.requests.front().caption.contains(S("not saved: Permission denied")));
    EXPECT_EQ(store::ReadListLines(elsewhere), LinesOfTree());
    SetFolderWritable(true);
}

// The session ends or the program is told to stop: nobody can be asked, so the changes go to
// the backups folder.
TEST_F(UnsavedList, ATerminationSignalKeepsTheChangesInTheBackupsFolder) {
    WithoutFileModeOverride asAnyUser;
    SetFolderWritable(false);
    TypeAndOk("e_addgroup", "Added");
    platform::SessionEnd session;
    mainwindow::FollowSession(*form, session);
    QSignalSpy unloaded(form.get(), &mainwindow::Form1::Unloaded);

    ASSERT_EQ(::raise(SIGTERM), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return unloaded.count() == 1; }));
    EXPECT_TRUE(fileDialog.purposes.isEmpty());
    const QString kept = QDir(store::ListBackups(ListPath(), clock).Folder())
                             .filePath(S("AddressList-20260305-143015-not-saved.dat"));
    EXPECT_EQ(store::ReadListLines(kept), LinesOfTree());
    SetFolderWritable(true);
}

// Cancel in the "save it as" dialog lets nothing go without a word: the exit asks once more, and
// unless the answer is "Discard", the changes go to the backups folder and the box says where.
TEST_F(UnsavedList, CancelInTheExitsSaveDialogAsksBeforeTheChangesGo) {
    struct Case {
        const char* name;
        std::vector<bool> answers;
        bool kept;
    };
    const Case cases[] = {{"the default answer, as Escape gives it", {}, true},
                          {"Keep", {false}, true},
                          {"Discard", {true}, false}};
    for (const Case& c : cases) {
        WithoutFileModeOverride asAnyUser;
        if (form == nullptr)
            Start();
        SetFolderWritable(false);
        TypeAndOk("e_addgroup", "Added");
        const QStringList changed = LinesOfTree();
        messageBox.answers = c.answers;
        messageBox.asked.clear();
        messageBox.notes.clear();

        Trigger("f_exit");

        EXPECT_EQ(fileDialog.purposes, QStringList{S("save")}) << c.name;
        ASSERT_EQ(messageBox.asked.size(), 1) << c.name;
        EXPECT_TRUE(messageBox.asked.front().contains(S("Discard them?"))) << c.name;
        const QString kept = QDir(store::ListBackups(ListPath(), clock).Folder())
                                 .filePath(S("AddressList-20260305-143015-not-saved.dat"));
        EXPECT_EQ(QFile::exists(kept), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(store::ReadListLines(kept), changed) << c.name;
            EXPECT_EQ(messageBox.notes,
                      QStringList{S("The changes to the list are kept in ") + kept + u'.'})
                << c.name;
        }
        SetFolderWritable(true);
        QFile::remove(kept);
        fileDialog.purposes.clear();
        form.reset();
    }
}

// A termination signal while the exit waits in its "save it as" dialog: the changes are kept in
// the backups folder at once, and the program ends.
TEST_F(UnsavedList, ATerminationSignalInTheExitsDialogKeepsTheChangesAndEnds) {
    WithoutFileModeOverride asAnyUser;
    SetFolderWritable(false);
    TypeAndOk("e_addgroup", "Added");
    const QStringList changed = LinesOfTree();
    platform::SessionEnd session;
    mainwindow::FollowSession(*form, session);
    const QString kept = QDir(store::ListBackups(ListPath(), clock).Folder())
                             .filePath(S("AddressList-20260305-143015-not-saved.dat"));
    bool keptWhileOpen = false;
    fileDialog.whileOpen = [&] {
        ASSERT_EQ(::raise(SIGTERM), 0);
        keptWhileOpen = QTest::qWaitFor([&] { return QFile::exists(kept); });
    };

    Trigger("f_exit");

    EXPECT_TRUE(keptWhileOpen);
    EXPECT_EQ(store::ReadListLines(kept), changed);
    // Once the program ends, nothing is asked: the one file holds the changes.
    EXPECT_TRUE(messageBox.asked.isEmpty());
    EXPECT_EQ(QDir(store::ListBackups(ListPath(), clock).Folder()).entryList(QDir::Files).size(),
              1);
    SetFolderWritable(true);
}

// The display went away: the toolkit ends the program at once, and what could not be saved is
// kept on the way out.
TEST_F(UnsavedList, ASuddenEndKeepsWhatCouldNotBeSaved) {
    WithoutFileModeOverride asAnyUser;
    SetFolderWritable(false);
    TypeAndOk("e_addgroup", "Added");
    const QStringList changed = LinesOfTree();

    form->KeepChangesAtSuddenEnd();

    const QString kept = QDir(store::ListBackups(ListPath(), clock).Folder())
                             .filePath(S("AddressList-20260305-143015-not-saved.dat"));
    EXPECT_EQ(store::ReadListLines(kept), changed);
    SetFolderWritable(true);
}

// Nothing was changed: an exit that can't write asks nothing.
TEST_F(UnsavedList, AnExitWithNothingUnsavedAsksNothing) {
    WithoutFileModeOverride asAnyUser;
    SetFolderWritable(false);

    Trigger("f_exit");

    EXPECT_TRUE(fileDialog.purposes.isEmpty());
    SetFolderWritable(true);
}

} // namespace
