// The real Chromium of the system, on an X server of the test's own and with a home folder of its
// own, opens two pages; the reader must list its window with both tabs while it runs, and
// nothing once it has ended.
#include "browsers/ChromiumOpenWindows.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Processes.h"
#include "support/XSession.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

    support::XSession x;
    std::string error;
    ASSERT_TRUE(x.Start({}, error)) << error;
    support::ChildProcessGroup browser;
    QProcessEnvironment environment = support::EnvironmentFor(x.Display());
    environment.insert(u"HOME"_s, home.path());
    environment.remove(u"XDG_CONFIG_HOME"_s);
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
