// Runs the built program as a user would: beside a prepared list file, on an X server of the
// test's own, driven by real mouse and key input, and checks what it leaves in the list file.

#include "platform/Clock.h"
#include "store/ListBackups.h"
#include "store/ListFile.h"
#include "support/Processes.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using namespace support;

// The program keeps 400 twips between its window and the screen's right edge: 27 pixels at the
// 96 dpi of the test's X server.
constexpr int RightMarginPixels = 27;
constexpr int RightMarginTolerance = 2;

std::vector<std::string> ToStd(const QStringList& lines) {
    std::vector<std::string> result;
    for (const QString& line : lines)
        result.push_back(line.toStdString());
    return result;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(EndToEnd, StartsAtTopRightAndWritesTheRenumberedListOnExit) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(u"tarnwick"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARNWICK_BINARY), program));
    const QString listPath = folder.filePath(store::ListFileName);
    // Out of order, with gaps in the numbers and a URL whose group is missing, which the load
    // leaves out: the caption says so, and the file as read is kept before it is written over.
    const QStringList prepared = {
        u"ZU03 01\\*\\Debian https://www.debian.org/"_s,
        u"ZU04 01\\*\\Lost https://lost.example/"_s,
        u"ZU01 03\\*\\Weather https://weather.example/"_s,
        u"ZU03\\*\\Tools"_s,
        u"ZU01 01\\*\\Daily https://news.example/"_s,
        u"ZU01\\*\\News"_s,
    };
    ASSERT_TRUE(WriteFile(listPath, store::ScrambledListBytes(prepared.join(u"\r\n"_s))));

    std::string error;
    XSession session;
    ASSERT_TRUE(session.Start({}, error)) << error;
    const QString& display = session.Display();

    // The versions that the program keeps go to the test's own data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(u"data"_s)));
    ChildProcess tarnwick;
    tarnwick.process.setProcessEnvironment(EnvironmentFor(display));
    // The list file is found beside the executable, not in the working folder.
    tarnwick.process.setWorkingDirectory(QDir::rootPath());
    tarnwick.process.setProcessChannelMode(QProcess::ForwardedChannels);
    tarnwick.process.start(program, {});
    ASSERT_TRUE(tarnwick.process.waitForStarted(StepTimeoutMs)) << Describe(tarnwick.process);

    const std::optional<QString> found = Xdotool(
        display,
        {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"^Tarnwick - 1 left out$"_s},
        error);
    ASSERT_TRUE(found) << error;
    const QString window = found->split(u'\n', Qt::SkipEmptyParts).value(0);

    const std::optional<QString> screen = Xdotool(display, {u"getdisplaygeometry"_s}, error);
    ASSERT_TRUE(screen) << error;
    const int screenWidth = screen->split(u' ').value(0).toInt();
    const std::optional<Geometry> placed = WindowGeometry(display, window, error);
    ASSERT_TRUE(placed) << error;
    EXPECT_EQ(placed->y, 0);
    EXPECT_NEAR(screenWidth - (placed->x + placed->width), RightMarginPixels, RightMarginTolerance);

    // The File menu is the first title of the menu bar, at the window's top left; "x" is the
    // mnemonic of its Exit item.
    ASSERT_TRUE(Xdotool(display,
                        {u"mousemove"_s, u"--sync"_s, QString::number(placed->x + 20),
                         QString::number(placed->y + 10), u"click"_s, u"1"_s},
                        error))
        << error;
    ASSERT_TRUE(WaitForVisibleWindows(display, tarnwick.process.processId(), 2, error)) << error;
    ASSERT_TRUE(Xdotool(display, {u"key"_s, u"x"_s}, error)) << error;

    ASSERT_TRUE(tarnwick.process.waitForFinished(StepTimeoutMs)) << "the program did not exit";
    EXPECT_EQ(tarnwick.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tarnwick.process.exitCode(), 0);

    const std::optional<QStringList> saved = store::ReadListLines(listPath);
    ASSERT_TRUE(saved);
    // Groups first, then URLs, numbered without gaps; every line ends in CR LF, which leaves
    // an empty piece after the last one.
    const QStringList expected = {
        u"ZU01\\*\\News"_s,
        u"ZU02\\*\\Tools"_s,
        u"ZU01 01\\*\\Daily https://news.example/"_s,
        u"ZU01 02\\*\\Weather https://weather.example/"_s,
        u"ZU02 01\\*\\Debian https://www.debian.org/"_s,
        QString(),
    };
    EXPECT_EQ(ToStd(*saved), ToStd(expected));
    const QDir backups(store::ListBackups(listPath, platform::SystemClock()).Folder());
    const QStringList kept = backups.entryList({u"*-left-out.dat"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ToStd(*store::ReadListLines(backups.filePath(kept.front()))), ToStd(prepared));
}

// A wrong argument is answered before any window, also where a display would let one show: the
// usage goes to standard error, and the exit code is the one that scripts read as a wrong call.
TEST(EndToEnd, AWrongArgumentUnderADisplayEndsWithTheUsageAndCode2) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string error;
    XSession session;
    ASSERT_TRUE(session.Start({}, error)) << error;
    QProcessEnvironment environment = EnvironmentFor(session.Display());
    environment.insert(u"XDG_RUNTIME_DIR"_s, folder.path());
    environment.insert(u"XDG_DATA_HOME"_s, folder.filePath(u"data"_s));
    const QStringList cases[] = {
        {u"--bogus"_s},
        {u"-platform"_s, u"xcb"_s, u"--bogus"_s},
        {u"--list"_s},
        {u"stray.html"_s},
    };
    for (const QStringList& arguments : cases) {
        const std::string call = arguments.join(u' ').toStdString();
        ChildProcess tarnwick;
        tarnwick.process.setProcessEnvironment(environment);
        tarnwick.process.start(QStringLiteral(TARNWICK_BINARY), arguments);

        ASSERT_TRUE(tarnwick.process.waitForFinished(StepTimeoutMs)) << "it did not end: " << call;
        EXPECT_EQ(tarnwick.process.exitStatus(), QProcess::NormalExit) << call;
        EXPECT_EQ(tarnwick.process.exitCode(), 2) << call;
        const QString err = QString::fromLocal8Bit(tarnwick.process.readAllStandardError());
        EXPECT_TRUE(err.startsWith(u"tarnwick: "_s)) << call << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(u"\nUsage: tarnwick "_s)) << call << ": " << err.toStdString();
        EXPECT_EQ(tarnwick.process.readAllStandardOutput(), QByteArray()) << call;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
