// A link dragged from a page of the real Chromium onto the URL bar of the real program, on an X
// server of the test's own, as the user drags one: the item dialog comes up filled in with the
// link's address and its title without spaces, and Enter adds it to the list. It is skipped
// where the chromium package is not installed.

#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Text.h"
#include "support/XSession.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using support::Eventually;
using support::StepTimeoutMs;

// The whole page is the link, so that a press anywhere below the browser's own bars takes it.
constexpr char Page[] =
    "<html><head><title>LinkPage</title></head><body style=\"margin:0\">"
    "<a href=\"https://drag.example/page\" style=\"display:block;height:100vh;font-size:60px\">"
    "Drag Me Link</a></body></html>";
// The browser's window, placed by itself where no window manager places it.
constexpr int BrowserTop = 300;
constexpr int BrowserHeight = 400;

class LinkDrag : public testing::Test {
protected:
    void SetUp() override {
        chromium = QStandardPaths::findExecutable(u"chromium"_s);
        if (chromium.isEmpty())
            GTEST_SKIP() << "the chromium package is not installed";
        ASSERT_TRUE(folder.isValid());
        std::string error;
        ASSERT_TRUE(server.Start({}, error)) << error;
        environment = support::EnvironmentFor(server.Display());
        environment.insert(u"HOME"_s, folder.filePath(u"home"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, folder.filePath(u"run"_s));
        environment.insert(u"XDG_DATA_HOME"_s, folder.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"config"_s));
        ASSERT_TRUE(QDir().mkpath(folder.filePath(u"home"_s)));
        ASSERT_TRUE(QDir().mkpath(folder.filePath(u"run"_s)));
        QFile::setPermissions(folder.filePath(u"run"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Xdotool(const QStringList& arguments) const {
        std::string error;
        const std::optional<QString> output = support::Xdotool(server.Display(), arguments, error);
        EXPECT_TRUE(output) << error;
        return output.value_or(QString());
    }

    void Start(support::ChildProcessGroup& child, const QString& program,
               const QStringList& arguments) const {
        child.process.setProcessEnvironment(environment);
        child.process.start(program, arguments);
        ASSERT_TRUE(child.process.waitForStarted(StepTimeoutMs))
            << support::Describe(child.process);
    }

    QTemporaryDir folder;
    support::XSession server;
    QProcessEnvironment environment;
    QString chromium;
};

TEST_F(LinkDrag, ALinkDraggedFromChromiumOntoTheUrlBarIsAddedThroughAddUrl) {
    const QString list = folder.filePath(u"list.dat"_s);
    support::WriteListFileLines(list, {support::Line("ZU01", "News")});
    const QString page = folder.filePath(u"page.html"_s);
    support::WriteBytes(page, Page);

    support::ChildProcessGroup bar;
    Start(bar, QStringLiteral(TARNWICK_BINARY), {u"--list"_s, list});
    support::ChildProcessGroup browser;
    Start(browser, chromium,
          {u"--no-sandbox"_s, u"--no-first-run"_s, u"--disable-gpu"_s,
           u"--user-data-dir="_s + folder.filePath(u"profile"_s),
           u"--window-position=0,%1"_s.arg(BrowserTop),
           u"--window-size=700,%1"_s.arg(BrowserHeight), QUrl::fromLocalFile(page).toString()});
    std::string error;
    const std::optional<QString> barWindow =
        support::WaitForWindow(server.Display(), u"Tarnwick"_s, error);
    ASSERT_TRUE(barWindow) << error;
    ASSERT_TRUE(support::WaitForWindow(server.Display(), u"LinkPage - Chromium"_s, error))
        << "the page did not show: " << error;
    // The page's title shows before its first paint.
    QThread::msleep(1500);
    const std::optional<support::Geometry> barPlace =
        support::WindowGeometry(server.Display(), *barWindow, error);
    ASSERT_TRUE(barPlace) << error;

    // Pressed low on the page, moved in steps as a hand moves, let go on the URL bar.
    const int startX = 350;
    const int startY = BrowserTop + BrowserHeight - 60;
    const int endX = barPlace->x + 60;
    const int endY = barPlace->Bottom() - 8;
    Xdotool({u"mousemove"_s, QString::number(startX), QString::number(startY)});
    Xdotool({u"mousedown"_s, u"1"_s});
    for (int step = 1; step <= 12; ++step) {
        QThread::msleep(120);
        Xdotool({u"mousemove"_s, QString::number(startX + (endX - startX) * step / 12),
                 QString::number(startY + (endY - startY) * step / 12)});
    }
    QThread::msleep(400);
    Xdotool({u"mousemove"_s, QString::number(endX + 2), QString::number(endY)});
    QThread::msleep(400);
    Xdotool({u"mouseup"_s, u"1"_s});

    const std::optional<QString> dialog =
        support::WaitForWindow(server.Display(), u"Add URL"_s, error);
    ASSERT_TRUE(dialog) << "no Add URL dialog came up: " << error;
    // Enter in the name field is OK.
    Xdotool({u"key"_s, u"Return"_s});
    EXPECT_TRUE(Eventually([&] {
        return store::ReadListLines(list)
            .value_or(QStringList())
            .contains(support::Line("ZU01 01", "DragMeLink https://drag.example/page"));
    })) << store::ReadListLines(list).value_or(QStringList()).join(u'|').toStdString();
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
