// Runs the built program as a user would: beside a prepared list file, on an X server of the
// test's own, driven by real mouse and key input, and checks what it leaves in the list file.

#include "store/ListFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// Every wait of the test ends after this long, so that a hang fails the test instead of
// stalling the run.
constexpr int StepTimeoutMs = 15000;
const QString ScreenSize = u"1280x800x24"_s;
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

std::string Describe(QProcess& process) {
    const QString description = process.errorString() + u"; its output: "_s +
                                QString::fromLocal8Bit(process.readAllStandardError());
    return description.toStdString();
}

// Ends the process, if it still runs, when the test ends: gently first, so that an X server can
// remove its lock file, then for good.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(StepTimeoutMs)) {
            process.kill();
            process.waitForFinished(StepTimeoutMs);
        }
    }

    QProcess process;
};

// An Xvfb of the test's own, on a display number that it picks itself among the free ones.
class XServer {
public:
    // The display name once the server takes connections, or an error.
    std::optional<QString> Start(std::string& error) {
        QProcess& xvfb = child_.process;
        // Xvfb writes its display number to the given descriptor, here its standard output,
        // once it is ready for clients.
        xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, ScreenSize,
                               u"-nolisten"_s, u"tcp"_s});
        const QDeadlineTimer deadline(StepTimeoutMs);
        while (!xvfb.canReadLine()) {
            if (!xvfb.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
                error = "Xvfb did not start: " + Describe(xvfb);
                return std::nullopt;
            }
        }
        return u":"_s + QString::fromLatin1(xvfb.readLine()).trimmed();
    }

private:
    ChildProcess child_;
};

QProcessEnvironment EnvironmentFor(const QString& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"DISPLAY"_s, display);
    return environment;
}

// Runs xdotool on the display to its end; its output, or nothing when it fails or hangs.
std::optional<QString> Xdotool(const QString& display, const QStringList& arguments,
                               std::string& error) {
    QProcess tool;
    tool.setProcessEnvironment(EnvironmentFor(display));
    tool.start(u"xdotool"_s, arguments);
    const bool finished = tool.waitForFinished(StepTimeoutMs);
    if (!finished || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        error = "xdotool " + arguments.join(u' ').toStdString() + " failed: " + Describe(tool);
        if (!finished) {
            tool.kill();
            tool.waitForFinished(StepTimeoutMs);
        }
        return std::nullopt;
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window's place on the screen, from the NAME=value lines of `getwindowgeometry --shell`.
std::optional<Geometry> WindowGeometry(const QString& display, const QString& window,
                                       std::string& error) {
    const std::optional<QString> output =
        Xdotool(display, {u"getwindowgeometry"_s, u"--shell"_s, window}, error);
    if (!output)
        return std::nullopt;
    QHash<QString, int> values;
    for (const QString& line : output->split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList pair = line.split(u'=');
        if (pair.size() == 2)
            values.insert(pair[0], pair[1].toInt());
    }
    return Geometry{values.value(u"X"_s), values.value(u"Y"_s), values.value(u"WIDTH"_s),
                    values.value(u"HEIGHT"_s)};
}

// Waits until the program shows at least `count` windows; an open menu is a window of its own.
bool WaitForVisibleWindows(const QString& display, qint64 pid, int count, std::string& error) {
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!deadline.hasExpired()) {
        std::string searchError;
        const std::optional<QString> found =
            Xdotool(display, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)},
                    searchError);
        if (found && found->split(u'\n', Qt::SkipEmptyParts).size() >= count)
            return true;
        QThread::msleep(50);
    }
    error = "the program did not show " + std::to_string(count) + " windows";
    return false;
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
    // Out of order, with gaps in the numbers and a URL whose group is missing.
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
    XServer server;
    const std::optional<QString> display = server.Start(error);
    ASSERT_TRUE(display) << error;

    ChildProcess tarnwick;
    tarnwick.process.setProcessEnvironment(EnvironmentFor(*display));
    // The list file is found beside the executable, not in the working folder.
    tarnwick.process.setWorkingDirectory(QDir::rootPath());
    tarnwick.process.setProcessChannelMode(QProcess::ForwardedChannels);
    tarnwick.process.start(program, {});
    ASSERT_TRUE(tarnwick.process.waitForStarted(StepTimeoutMs)) << Describe(tarnwick.process);

    const std::optional<QString> found = Xdotool(
        *display, {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"^Tarnwick$"_s},
        error);
    ASSERT_TRUE(found) << error;
    const QString window = found->split(u'\n', Qt::SkipEmptyParts).value(0);

    const std::optional<QString> screen = Xdotool(*display, {u"getdisplaygeometry"_s}, error);
    ASSERT_TRUE(screen) << error;
    const int screenWidth = screen->split(u' ').value(0).toInt();
    const std::optional<Geometry> placed = WindowGeometry(*display, window, error);
    ASSERT_TRUE(placed) << error;
    EXPECT_EQ(placed->y, 0);
    EXPECT_NEAR(screenWidth - (placed->x + placed->width), RightMarginPixels, RightMarginTolerance);

    // The File menu is the first title of the menu bar, at the window's top left; "x" is the
    // mnemonic of its Exit item.
    ASSERT_TRUE(Xdotool(*display,
                        {u"mousemove"_s, u"--sync"_s, QString::number(placed->x + 20),
                         QString::number(placed->y + 10), u"click"_s, u"1"_s},
                        error))
        << error;
    ASSERT_TRUE(WaitForVisibleWindows(*display, tarnwick.process.processId(), 2, error)) << error;
    ASSERT_TRUE(Xdotool(*display, {u"key"_s, u"x"_s}, error)) << error;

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
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
