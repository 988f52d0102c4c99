// The real program run as a script runs it: no display at all, and a platform that would need
// one, so that any window the commands made would end the run.
#include "store/BookmarksHtml.h"
#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"
#include "support/UnreadableListFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using support::Line;
using support::S;

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(S("DISPLAY"));
    environment.remove(S("WAYLAND_DISPLAY"));
    environment.insert(S("QT_QPA_PLATFORM"), S("xcb"));
    return environment;
}

// Tests run as root in CI, and root writes into any folder whatever its mode. Without its
// capabilities, the program is held to the modes as any user is.
void Start(QProcess& process, const QStringList& arguments,
           const QProcessEnvironment& environment) {
    process.setProcessEnvironment(environment);
    if (geteuid() == 0)
        process.start(S("setpriv"), QStringList{S("--inh-caps=-all"), S("--bounding-set=-all"),
                                                S("--"), S(TARNWICK_BINARY)} +
                                        arguments);
    else
        process.start(S(TARNWICK_BINARY), arguments);
}

Outcome Tarnwick(const QStringList& arguments,
                 const QProcessEnvironment& environment = WithoutDisplay()) {
    QProcess process;
    Start(process, arguments, environment);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, S("did not end normally")};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

void WriteBookmarksFile(const QString& path) {
    support::WriteBytes(path, "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>News</H3>\n"
                              "<DL><p>\n<DT><A HREF=\"http://a/\">a</A>\n</DL><p>\n</DL><p>\n");
}

// A folder of another user, as `su` leaves the caller's runtime folder to the new user.
QString AnotherUsersFolder(const QTemporaryDir& folder) {
    if (geteuid() != 0)
        return QDir::rootPath();
    const QString path = folder.filePath(S("another-users-runtime"));
    const QByteArray name = QFile::encodeName(path);
    const uid_t nobody = 65534;
    EXPECT_EQ(mkdir(name.constData(), 0700), 0);
    EXPECT_EQ(chown(name.constData(), nobody, nobody), 0);
    return path;
}

TEST(WithoutADisplay, TheProgramExportsImportsAndAnswersHelpAndVersion) {
    QTemporaryDir folder;
    const QString list = folder.filePath(S("mine.dat"));
    const QString html = folder.filePath(S("out.html"));
    support::WriteListFileLines(list, {Line("ZU01", "News"), Line("ZU01 01", "a http://a/")});

    const Outcome exported = Tarnwick({S("--list"), list, S("--export"), html});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, S("Exported 1 URLs in 1 groups to %1.\n").arg(html));

    support::WriteListFileLines(list, {Line("ZU01", "Other")});
    const Outcome imported = Tarnwick({S("--import"), html, S("--list"), list});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(store::ReadListLines(list), (QStringList{Line("ZU01", "Other"), Line("ZU02", "News"),
                                                       Line("ZU02 01", "a http://a/"), S("")}));

    const Outcome bad =
        Tarnwick({S("--list"), list, S("--import"), folder.filePath(S("none.html"))});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.startsWith(S("tarnwick: "))) << bad.err.toStdString();

    const Outcome version = Tarnwick({S("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, S("tarnwick " TARNWICK_VERSION "\n"));
    const Outcome help = Tarnwick({S("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(S("--import <FILE>")));
    const Outcome refused = Tarnwick({S("--export")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.startsWith(S("tarnwick: "))) << refused.err.toStdString();
}

// The message on the error stream ends with the file's own reason.
TEST(WithoutADisplay, AnExportThatCantBeWrittenSaysWhy) {
    QTemporaryDir folder;
    const QString list = folder.filePath(S("mine.dat"));
    support::WriteListFileLines(list, {Line("ZU01", "News")});
    const QString readOnly = folder.filePath(S("read-only"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const std::pair<QString, const char*> cases[] = {
        {readOnly + S("/out.html"), "Permission denied"},
        {folder.filePath(S("nowhere/out.dat")), "No such file or directory"},
    };
    for (const auto& [file, reason] : cases) {
        const Outcome exported = Tarnwick({S("--list"), list, S("--export"), file});
        EXPECT_EQ(exported.exitCode, 1) << reason;
        EXPECT_EQ(
            exported.err,
            S("tarnwick: %1 can't be written: %2; nothing was exported.\n").arg(file, S(reason)));
        EXPECT_EQ(exported.out, QString()) << reason;
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A list file that is no regular file of a list's size is refused at once by the commands that
// read it, never waited on nor read into memory, and left as it is.
TEST(WithoutADisplay, AListThatIsNoRegularFileOfAListsSizeIsRefusedAtOnce) {
    for (const support::UnreadableListFile& unreadable : support::UnreadableListFiles) {
        SCOPED_TRACE(unreadable.name);
        QTemporaryDir folder;
        const QString list = folder.filePath(S("AddressList.dat"));
        ASSERT_TRUE(unreadable.make(list));
        const std::string before = support::FileState(list);
        const QString html = folder.filePath(S("bookmarks.html"));
        const QString refusal = S("tarnwick: the list %1 can't be read: %2; nothing was changed.\n")
                                    .arg(list, S(unreadable.reason));

        const Outcome exported = Tarnwick({S("--export"), html, S("--list"), list});
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_EQ(exported.err, refusal);
        EXPECT_FALSE(QFileInfo::exists(html));

        WriteBookmarksFile(html);
        const Outcome imported = Tarnwick({S("--import"), html, S("--list"), list});
        EXPECT_EQ(imported.exitCode, 1);
        EXPECT_EQ(imported.err, refusal);
        EXPECT_EQ(support::FileState(list), before);
    }
}

// Every command that names no list works on the one that the user chose in the window; a list
// named on the command line is used for that run alone, and the choice stays as it was.
TEST(WithoutADisplay, CommandsThatNameNoListUseTheRememberedOne) {
    QTemporaryDir folder;
    const QString remembered = folder.filePath(S("Sync/AddressList.dat"));
    const QString other = folder.filePath(S("other.dat"));
    const QString settings = folder.filePath(S("config/tarnwick/tarnwick.conf"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(S("Sync"))));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(S("config/tarnwick"))));
    support::WriteListFileLines(remembered,
                                {Line("ZU01", "Synced"), Line("ZU01 01", "s http://s/")});
    support::WriteListFileLines(other, {Line("ZU01", "Other"), Line("ZU01 01", "o http://o/")});
    const QByteArray setting = "find-shortcut=none\nlist=~/Sync/AddressList.dat\n";
    support::WriteBytes(settings, setting);
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert(S("HOME"), folder.path());
    environment.insert(S("XDG_CONFIG_HOME"), folder.filePath(S("config")));
    environment.insert(S("XDG_DATA_HOME"), folder.filePath(S("data")));
    const QString html = folder.filePath(S("out.html"));

    const Outcome exported = Tarnwick({S("--export"), html}, environment);
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(support::ReadBytes(html).contains("http://s/"));

    const Outcome once = Tarnwick({S("--list"), other, S("--export"), html}, environment);
    EXPECT_EQ(once.exitCode, 0) << once.err.toStdString();
    EXPECT_TRUE(support::ReadBytes(html).contains("http://o/"));

    const QString in = folder.filePath(S("in.html"));
    WriteBookmarksFile(in);
    const Outcome imported = Tarnwick({S("--import"), in}, environment);
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(store::ReadListLines(remembered),
              (QStringList{Line("ZU01", "Synced"), Line("ZU02", "News"),
                           Line("ZU01 01", "s http://s/"), Line("ZU02 01", "a http://a/"), S("")}));
    EXPECT_EQ(store::ReadListLines(other),
              (QStringList{Line("ZU01", "Other"), Line("ZU01 01", "o http://o/"), S("")}));
    EXPECT_EQ(support::ReadBytes(settings), setting);

    // A settings file that can't be read is told of, and the program's own list is used.
    ASSERT_TRUE(QFile::remove(settings) && QDir().mkpath(settings));
    const Outcome unreadable = Tarnwick({S("--export"), html}, environment);
    EXPECT_TRUE(unreadable.err.startsWith(S("tarnwick: %1 can't be read").arg(settings)))
        << unreadable.err.toStdString();
    EXPECT_TRUE(unreadable.err.contains(S("the program's own list is used")));
    EXPECT_FALSE(support::ReadBytes(html).contains("http://s/"));
}

TEST(WithoutADisplay, AWrongArgumentIsAnsweredWithTheUsage) {
    const QStringList cases[] = {
        {S("--bogus")},
        {S("--list")},
        {S("--expor"), S("out.html")},
        {S("stray.html")},
        {S("-platform"), S("xcb"), S("-reverse"), S("--bogus")},
    };
    for (const QStringList& arguments : cases) {
        const Outcome refused = Tarnwick(arguments);
        EXPECT_EQ(refused.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(refused.out, QString());
        const QStringList lines = refused.err.split(u'\n');
        ASSERT_EQ(lines.size(), 3) << refused.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(S("tarnwick: "))) << refused.err.toStdString();
        EXPECT_TRUE(lines[1].startsWith(S("Usage: tarnwick [--list FILE]")))
            << refused.err.toStdString();
        EXPECT_EQ(lines[2], QString());
    }
    const Outcome help = Tarnwick({S("--help")});
    EXPECT_TRUE(help.out.startsWith(S("Usage: tarnwick [--list FILE]"))) << help.out.toStdString();
}

// The toolkit still takes its own options when the window starts: here the platform that needs
// no display, so that the program runs where it would otherwise end at once.
TEST(WithoutADisplay, TheToolkitsOptionsReachTheWindow) {
    QTemporaryDir folder;
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert(S("XDG_RUNTIME_DIR"), folder.path());
    environment.insert(S("XDG_DATA_HOME"), folder.filePath(S("data")));
    QProcess process;
    Start(process,
          {S("-platform"), S("offscreen"), S("-reverse"), S("-style"), S("Fusion"),
           S("-qwindowtitle"), S("Bar"), S("-session"), S("1a2b_3c"), S("--list"),
           folder.filePath(S("list.dat"))},
          environment);

    // The platform that needs no display tells on the error stream that it can't pass the window's
    // size hints on: the window is shown, and the program follows the session's end from then on.
    const QByteArray windowShown = "This plugin does not support propagateSizeHints()";
    process.setReadChannel(QProcess::StandardError);
    QByteArray err;
    while (!err.contains(windowShown) && process.waitForReadyRead(30000))
        err += process.readAllStandardError();
    ASSERT_TRUE(err.contains(windowShown))
        << "ended with " << process.exitCode() << ": " << err.toStdString();
    ASSERT_EQ(process.state(), QProcess::Running);
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

// `su` keeps the caller's runtime folder, which the new user can't write: the locks go to a
// folder of the user's alone in the temporary folder, and where none can be had, the import
// still goes on and says why nothing kept a second program off the list.
TEST(WithoutADisplay, AnImportGoesOnWhereTheRuntimeFolderIsAnotherUsers) {
    struct Case {
        const char* name;
        // What stands in the temporary folder where the user's own folder of locks goes.
        std::function<void(const QString&)> prepare;
        const char* problem;
    };
    const Case cases[] = {
        {"nothing yet", [](const QString&) {}, nullptr},
        {"a link to a folder",
         [](const QString& path) {
             QDir().mkpath(path + S("-target"));
             QFile::setPermissions(path + S("-target"),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             QFile::link(path + S("-target"), path);
         },
         "is not a folder"},
        {"a folder open to others",
         [](const QString& path) {
             QDir().mkpath(path);
             QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther);
         },
         "is open to other users"},
    };
    for (const Case& tested : cases) {
        SCOPED_TRACE(tested.name);
        QTemporaryDir folder;
        const QString list = folder.filePath(S("list.dat"));
        const QString html = folder.filePath(S("in.html"));
        support::WriteListFileLines(list, {Line("ZU01", "Other")});
        WriteBookmarksFile(html);
        ASSERT_TRUE(QDir(folder.path()).mkpath(S("tmp")));
        const QString ownFolder = folder.filePath(S("tmp/tarnwick-%1").arg(geteuid()));
        tested.prepare(ownFolder);
        QProcessEnvironment environment = WithoutDisplay();
        environment.insert(S("XDG_RUNTIME_DIR"), AnotherUsersFolder(folder));
        environment.insert(S("TMPDIR"), folder.filePath(S("tmp")));

        const Outcome imported = Tarnwick({S("--import"), html, S("--list"), list}, environment);

        EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_EQ(store::ReadListLines(list),
                  (QStringList{Line("ZU01", "Other"), Line("ZU02", "News"),
                               Line("ZU02 01", "a http://a/"), S("")}));
        if (tested.problem == nullptr) {
            EXPECT_EQ(imported.err, QString());
            EXPECT_EQ(QFileInfo(ownFolder).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner | QFile::ReadUser |
                                                              QFile::WriteUser | QFile::ExeUser);
        } else {
            EXPECT_EQ(imported.err.count(u'\n'), 1) << imported.err.toStdString();
            EXPECT_TRUE(imported.err.startsWith(S("tarnwick: "))) << imported.err.toStdString();
            EXPECT_TRUE(imported.err.contains(ownFolder + u' ' + S(tested.problem)))
                << imported.err.toStdString();
        }
    }
}

} // namespace
