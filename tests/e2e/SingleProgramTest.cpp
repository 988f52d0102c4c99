// Starts the built program more than once on the same list, on an X server of the test's own:
// a later start must bring the running program's window back to the top right and to the front
// and end, whatever path, link or installation leads it to the list, and a lock left by a killed
// program must not keep the next start from running.

#include "support/FakeOpener.h"
#include "support/ListFiles.h"
#include "support/Text.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using support::Eventually;
using support::StepTimeoutMs;

// 400 twips at the X server's 96 dpi, as the program keeps them to the screen's right edge.
constexpr int RightMarginPixels = 27;
constexpr int RightMarginTolerance = 2;

class SingleProgram : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folders.isValid() && runtime.isValid());
        std::string error;
        ASSERT_TRUE(server.Start({}, error)) << error;
        display = server.Display();
        environment = support::EnvironmentFor(display);
        // The locks of the test's programs stay among themselves, and so do the users' lists.
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        environment.insert(u"XDG_DATA_HOME"_s, folders.filePath(u"data"_s));
        screenWidth = Xdotool({u"getdisplaygeometry"_s}).split(u' ').value(0).toInt();
    }

    // A copy of the program in a folder of its own, which holds its list.
    QString Install(const QString& name) const {
        const QString folder = folders.filePath(name);
        const QString program = QDir(folder).filePath(u"tarnwick"_s);
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(QStringLiteral(TARNWICK_BINARY), program));
        return program;
    }

    QProcess& Start(const QString& program, const QStringList& arguments = {}) {
        auto& child = children.emplace_back(std::make_unique<support::ChildProcess>())->process;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // Tests run as root in CI, and root writes into any folder whatever its mode. Without
        // its capabilities, root is held to the modes as any user is.
        if (withoutCapabilities)
            child.start(u"setpriv"_s, QStringList{u"--inh-caps=-all"_s, u"--bounding-set=-all"_s,
                                                  u"--"_s, program} +
                                          arguments);
        else
            child.start(program, arguments);
        EXPECT_TRUE(child.waitForStarted(StepTimeoutMs)) << support::Describe(child);
        return child;
    }

    // Starts the program and expects it to end at once, as a later start on a kept list does.
    void ExpectToEnd(const QString& program, const QStringList& arguments, int exitCode) {
        QProcess& later = Start(program, arguments);
        const std::string call = (QStringList{program} + arguments).join(u' ').toStdString();
        ASSERT_TRUE(later.waitForFinished(StepTimeoutMs)) << "it did not end: " << call;
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit) << call;
        EXPECT_EQ(later.exitCode(), exitCode) << call;
    }

    QString Xdotool(const QStringList& arguments) const {
        std::string error;
        const std::optional<QString> output = support::Xdotool(display, arguments, error);
        EXPECT_TRUE(output) << error;
        return output.value_or(QString());
    }

    // The program's main window, once it shows.
    QString WindowOf(const QProcess& program) const {
        std::string error;
        EXPECT_TRUE(support::WaitForVisibleWindows(display, program.processId(), 1, error))
            << error;
        return Xdotool({u"search"_s, u"--onlyvisible"_s, u"--pid"_s,
                        QString::number(program.processId())})
            .split(u'\n', Qt::SkipEmptyParts)
            .value(0);
    }

    bool AtTopRight(const QString& window) const {
        std::string error;
        const std::optional<support::Geometry> geometry =
            support::WindowGeometry(display, window, error);
        return geometry && geometry->y == 0 &&
               std::abs(screenWidth - (geometry->x + geometry->width) - RightMarginPixels) <=
                   RightMarginTolerance;
    }

    // The screen's windows from the top one down, as xwininfo lists the stack.
    QStringList StackingOrder() const {
        std::string error;
        const std::optional<QString> tree =
            support::RunTool(u"xwininfo"_s, {u"-root"_s, u"-children"_s}, error, StepTimeoutMs,
                             support::EnvironmentFor(display));
        EXPECT_TRUE(tree) << error;
        QStringList windows;
        for (const QString& line : tree.value_or(QString()).split(u'\n')) {
            const QString id = line.trimmed().section(u' ', 0, 0);
            if (id.startsWith(u"0x"_s))
                windows << QString::number(id.toULongLong(nullptr, 0));
        }
        return windows;
    }

    bool Above(const QString& upper, const QString& lower) const {
        const QStringList order = StackingOrder();
        return order.contains(upper) && order.indexOf(upper) < order.indexOf(lower);
    }

    QTemporaryDir folders;
    QTemporaryDir runtime;
    support::XSession server;
    QString display;
    QProcessEnvironment environment;
    bool withoutCapabilities = false;
    int screenWidth = 0;
    std::vector<std::unique_ptr<support::ChildProcess>> children;
};

TEST_F(SingleProgram, ASecondStartBringsTheFirstToTheFrontAndEnds) {
    const QString program = Install(u"one"_s);
    QProcess& first = Start(program);
    const QString window = WindowOf(first);
    Xdotool({u"windowmove"_s, window, u"100"_s, u"300"_s});
    ASSERT_TRUE(Eventually([&] { return !AtTopRight(window); }));
    // A program on another list runs beside it, and its window covers the first one's.
    QProcess& other = Start(Install(u"other"_s));
    const QString otherWindow = WindowOf(other);
    ASSERT_TRUE(Eventually([&] { return Above(otherWindow, window); }));

    QProcess& second = Start(program);

    ASSERT_TRUE(second.waitForFinished(StepTimeoutMs)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(Eventually([&] { return AtTopRight(window); }));
    EXPECT_TRUE(Eventually([&] { return Above(window, otherWindow); }));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(other.state(), QProcess::Running);
}

// An import while the program runs on the list would be written over by the program's own tree:
// it is refused and changes nothing.
TEST_F(SingleProgram, AnImportIntoTheListOfARunningProgramIsRefused) {
    const QString program = Install(u"one"_s);
    QProcess& running = Start(program);
    WindowOf(running);
    // The program writes its list at its first change or at its exit; until then there is none.
    const QString list = QFileInfo(program).dir().filePath(u"AddressList.dat"_s);
    ASSERT_FALSE(QFileInfo::exists(list));
    const QString bookmarks = folders.filePath(u"bookmarks.html"_s);
    QFile html(bookmarks);
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>News</H3>\n<DL><p>\n"
               "<DT><A HREF=\"https://news.example/\">News</A>\n</DL><p>\n</DL><p>\n");
    html.close();

    QProcess& import = Start(program, {u"--import"_s, bookmarks});

    ASSERT_TRUE(import.waitForFinished(StepTimeoutMs)) << "the import did not end";
    EXPECT_EQ(import.exitCode(), 1);
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_EQ(running.state(), QProcess::Running);
}

TEST_F(SingleProgram, ALockLeftByAKilledProgramDoesNotBlockTheNextStart) {
    const QString program = Install(u"one"_s);
    QProcess& killed = Start(program);
    WindowOf(killed);
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(StepTimeoutMs));

    QProcess& next = Start(program);

    const QString window = WindowOf(next);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(next.state(), QProcess::Running);
    // And it is the one program on the list now, which a later start calls to the front.
    Xdotool({u"windowmove"_s, window, u"100"_s, u"300"_s});
    ASSERT_TRUE(Eventually([&] { return !AtTopRight(window); }));
    QProcess& later = Start(program);
    ASSERT_TRUE(later.waitForFinished(StepTimeoutMs)) << "a later start did not end";
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(Eventually([&] { return AtTopRight(window); }));
    EXPECT_EQ(next.state(), QProcess::Running);
}

// `tarnwick --find TEXT` brings up the bar, the running one or a new one, with the find started
// and the text typed, so that Enter opens the best match.
TEST_F(SingleProgram, FindBringsUpTheBarWithTheTextTypedRunningOrNot) {
    const QString userList = folders.filePath(u"data/tarnwick/AddressList.dat"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userList).path()));
    support::WriteListFileLines(userList,
                                {support::Line("ZU01", "News"), support::Line("ZU02", "Search"),
                                 support::Line("ZU01 01", "HackerNews https://news.example/"),
                                 support::Line("ZU02 01", "Google https://www.google.com/"),
                                 support::Line("ZU02 02", "GoogleMaps https://maps.google.com/")});
    support::FakeOpener opener;
    ASSERT_NO_FATAL_FAILURE(opener.Install(folders.filePath(u"bin"_s), environment));
    const QString program = Install(u"one"_s);

    // No bar runs: a new one comes up with the find.
    QProcess& bar = Start(program, {u"--find"_s, u"maps"_s});
    const QString window = WindowOf(bar);
    ASSERT_TRUE(Eventually([&] { return Xdotool({u"getwindowfocus"_s}).trimmed() == window; }));
    Xdotool({u"key"_s, u"Return"_s});
    ASSERT_TRUE(Eventually([&] { return opener.Opened() == u"https://maps.google.com/\n"_s; }))
        << opener.Opened().toStdString();

    // The bar runs, folded again after the opening: a later start hands it the find and ends.
    ExpectToEnd(program, {u"--find"_s, u"hacker"_s}, 0);
    ASSERT_TRUE(Eventually([&] { return Xdotool({u"getwindowfocus"_s}).trimmed() == window; }));
    Xdotool({u"key"_s, u"Return"_s});
    EXPECT_TRUE(Eventually([&] {
        return opener.Opened() == u"https://maps.google.com/\nhttps://news.example/\n"_s;
    })) << opener.Opened().toStdString();
    EXPECT_EQ(bar.state(), QProcess::Running);
}

// The user's copy of the list is the list of every installation of the program, and every path
// that leads to it, through links too, finds the program that keeps it; an import through any of
// them is refused.
TEST_F(SingleProgram, EveryPathToTheKeptListFindsTheProgramThatKeepsIt) {
    const QString userList = folders.filePath(u"data/tarnwick/AddressList.dat"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userList).path()));
    const QByteArray kept = "ZU01\\*\\News\r\n";
    QFile list(userList);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(kept);
    list.close();
    ASSERT_TRUE(QFile::link(userList, folders.filePath(u"link.dat"_s)));
    ASSERT_TRUE(QFile::link(folders.filePath(u"data"_s), folders.filePath(u"linked-data"_s)));
    const QString program = Install(u"one"_s);
    QProcess& running = Start(program);
    WindowOf(running);

    ExpectToEnd(Install(u"two"_s), {}, 0);
    ExpectToEnd(program, {u"--list"_s, userList}, 0);
    ExpectToEnd(program, {u"--list"_s, folders.filePath(u"link.dat"_s)}, 0);
    ExpectToEnd(program, {u"--list"_s, folders.filePath(u"linked-data/tarnwick/AddressList.dat"_s)},
                0);
    const QString bookmarks = folders.filePath(u"bookmarks.html"_s);
    QFile html(bookmarks);
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Tools</H3>\n<DL><p>\n"
               "<DT><A HREF=\"https://tools.example/\">Tools</A>\n</DL><p>\n</DL><p>\n");
    html.close();
    ExpectToEnd(program, {u"--import"_s, bookmarks, u"--list"_s, folders.filePath(u"link.dat"_s)},
                1);

    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), kept);
    EXPECT_EQ(running.state(), QProcess::Running);
}

// A list named through a link to a file that is not there yet is the file that the link leads
// to, once the program writes it.
TEST_F(SingleProgram, AListNamedThroughALinkToAFileNotYetMadeIsKeptByItsTarget) {
    ASSERT_TRUE(QDir().mkpath(folders.filePath(u"synced"_s)));
    const QString target = folders.filePath(u"synced/AddressList.dat"_s);
    ASSERT_TRUE(QFile::link(target, folders.filePath(u"pending.dat"_s)));
    const QString program = Install(u"one"_s);
    QProcess& running = Start(program, {u"--list"_s, folders.filePath(u"pending.dat"_s)});
    WindowOf(running);

    ExpectToEnd(program, {u"--list"_s, target}, 0);
    EXPECT_EQ(running.state(), QProcess::Running);
}

// `su` keeps the caller's runtime folder, which the new user can't write. The program still
// starts, with its lock in a folder of the user's alone, which keeps a later start out as well.
TEST_F(SingleProgram, ARuntimeFolderOfAnotherUserStillLetsOneProgramKeepTheList) {
    const QString program = Install(u"one"_s);
    QString anotherUsers = QDir::rootPath();
    if (geteuid() == 0) {
        anotherUsers = folders.filePath(u"another-users-runtime"_s);
        const QByteArray name = QFile::encodeName(anotherUsers);
        const uid_t nobody = 65534;
        ASSERT_EQ(mkdir(name.constData(), 0700), 0);
        ASSERT_EQ(chown(name.constData(), nobody, nobody), 0);
    }
    environment.insert(u"XDG_RUNTIME_DIR"_s, anotherUsers);
    environment.insert(u"TMPDIR"_s, runtime.path());
    withoutCapabilities = geteuid() == 0;

    QProcess& first = Start(program);
    const QString window = WindowOf(first);
    ASSERT_FALSE(window.isEmpty());
    Xdotool({u"windowmove"_s, window, u"100"_s, u"300"_s});
    ASSERT_TRUE(Eventually([&] { return !AtTopRight(window); }));

    ExpectToEnd(program, {}, 0);
    EXPECT_TRUE(Eventually([&] { return AtTopRight(window); }));
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
