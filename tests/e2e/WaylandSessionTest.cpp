// Runs the built program in a Wayland session, as GNOME and KDE start it: on a headless Wayland
// compositor that offers an X server (XWayland), and on one that offers none.

#include "support/Processes.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using namespace support;

const QString CannotPlaceWarning = u"can't place its windows"_s;

class WaylandSessionRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        program_ = folder_.filePath(u"tarnwick"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNWICK_BINARY), program_));
        std::string error;
        ASSERT_TRUE(session_.Start(error)) << error;
    }

    // With `traceWayland`, the Wayland library writes the client's messages on standard error.
    void Start(ChildProcess& tarnwick, bool offerX, bool traceWayland = false) {
        QProcessEnvironment environment = session_.Environment(offerX);
        if (traceWayland)
            environment.insert(u"WAYLAND_DEBUG"_s, u"client"_s);
        tarnwick.process.setProcessEnvironment(environment);
        tarnwick.process.start(program_, {});
        ASSERT_TRUE(tarnwick.process.waitForStarted(StepTimeoutMs)) << Describe(tarnwick.process);
    }

    QTemporaryDir folder_;
    QString program_;
    WaylandSession session_;
};

// Qt would take the compositor's Wayland connection; the program asks for XWayland instead, where
// it can place its windows, and has nothing to warn of.
TEST_F(WaylandSessionRun, WithXWaylandTheWindowIsAnXWindow) {
    ChildProcess tarnwick;
    Start(tarnwick, true);
    std::string error;
    const std::optional<QString> window = WaitForWindow(session_.XDisplay(), u"Tarnwick"_s, error);
    ASSERT_TRUE(window) << error;
    EXPECT_FALSE(QString::fromLocal8Bit(tarnwick.process.readAllStandardError())
                     .contains(CannotPlaceWarning));
}

// The Wayland library's trace of a client, on its standard error, has shown a window: the
// compositor configured a toplevel, the client took the configuration and gave the window's
// surface a buffer to show.
bool ShowsAWindow(const QString& trace) {
    const qsizetype configured = trace.indexOf(u".ack_configure("_s);
    return configured >= 0 && trace.indexOf(u".attach(wl_buffer@"_s, configured) >= 0;
}

// Without an X server the program is a Wayland client, shows its window and says why its windows
// stand where they stand, once.
TEST_F(WaylandSessionRun, WithoutXWaylandItRunsAsAWaylandClientAndSaysSoOnce) {
    ChildProcess tarnwick;
    Start(tarnwick, false, true);
    QString output;
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!ShowsAWindow(output) && tarnwick.process.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        tarnwick.process.waitForReadyRead(100);
        output += QString::fromLocal8Bit(tarnwick.process.readAllStandardError());
    }
    output += QString::fromLocal8Bit(tarnwick.process.readAllStandardError());

    ASSERT_TRUE(ShowsAWindow(output)) << output.toStdString();
    EXPECT_EQ(tarnwick.process.state(), QProcess::Running);
    EXPECT_EQ(output.count(CannotPlaceWarning), 1) << output.toStdString();
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
