// The real Chromium of the system, on an X server of the test's own and with a home folder of its
// own, opens two pages; the reader must list its window with both tabs while it runs, and
// nothing once it has ended.
#include "browsers/ChromiumOpenWindows.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Processes.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using browsers::WindowTabs;

// The browser writes its session a few seconds after a change; its start-up takes some more.
constexpr int WaitMs = 60'000;

bool WaitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(WaitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(250);
    }
    return true;
}

// Xvfb writes its display number to the given descriptor, here its standard output, once it
// takes clients.
std::optional<QString> StartXServer(QProcess& xvfb) {
    xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x800x24"_s,
                           u"-nolisten"_s, u"tcp"_s});
    const QDeadlineTimer deadline(WaitMs);
    while (!xvfb.canReadLine()) {
        if (!xvfb.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
    return u":"_s + QString::fromLatin1(xvfb.readLine()).trimmed();
}

TEST(ChromiumEndToEnd, TheRunningBrowsersTabsAreListedAndNothingOnceItHasEnded) {
    const QString chromium = QStandardPaths::findExecutable(u"chromium"_s);
    if (chromium.isEmpty())
        GTEST_SKIP() << "the chromium package is not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString first = home.filePath(u"first.html"_s);
    const QString second = home.filePath(u"second.html"_s);
    support::WriteBytes(first, "<title>First</title>first page");
    support::WriteBytes(second, "<title>Second</title>second page");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");

    support::ChildProcessGroup xvfb;
    const std::optional<QString> display = StartXServer(xvfb.process);
    ASSERT_TRUE(display) << "Xvfb did not start";
    support::ChildProcessGroup browser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"DISPLAY"_s, *display);
    environment.remove(u"XDG_CONFIG_HOME"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    browser.process.setProcessEnvironment(environment);
    browser.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    browser.process.start(chromium, {u"--no-sandbox"_s, u"--no-first-run"_s,
                                     u"--no-default-browser-check"_s, u"--password-store=basic"_s,
                                     u"file://"_s + first, u"file://"_s + second});
    ASSERT_TRUE(browser.process.waitForStarted());

    const std::vector<WindowTabs> expected = {{u"file://"_s + first, u"file://"_s + second}};
    std::vector<WindowTabs> listed;
    EXPECT_TRUE(WaitFor([&] {
        listed = browsers::ChromiumOpenWindows(home.path());
        return listed == expected;
    })) << testing::PrintToString(listed);

    browser.End();
    EXPECT_TRUE(browsers::ChromiumOpenWindows(home.path()).empty());
    if (!savedConfig.isNull())
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
