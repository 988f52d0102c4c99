// Runs the built program under a real window manager, which frames its windows with borders and
// title bars, and checks the windows' outer bounds where the program places them: at the screen's
// dots per inch of an ordinary screen and of a screen of double density, where every place keeps
// its size in inches.

#include "support/Processes.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using namespace support;

class WindowManager : public ::testing::TestWithParam<int> {
protected:
    // Rounding to whole pixels of Qt's, once in the program and once here, may put an edge one
    // such pixel off: two of the screen's at double density.
    int Tolerance() const { return GetParam() / 96; }

    int Pixels(int twips) const {
        return static_cast<int>(std::lround(twips * GetParam() / 1440.0));
    }

    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        program_ = folder_.filePath(u"tarnwick"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNWICK_BINARY), program_));
        std::string error;
        ASSERT_TRUE(session_.Start({.dpi = GetParam(), .windowManager = true}, error)) << error;
        const std::optional<QString> screen = Xdotool(Display(), {u"getdisplaygeometry"_s}, error);
        ASSERT_TRUE(screen) << error;
        screenWidth_ = screen->split(u' ').value(0).toInt();
    }

    const QString& Display() const { return session_.Display(); }

    Geometry Frame(const QString& window) const {
        std::string error;
        const std::optional<Geometry> frame = FrameGeometry(Display(), window, error);
        EXPECT_TRUE(frame) << error;
        return frame.value_or(Geometry{});
    }

    void Run(const QStringList& xdotoolArguments) const {
        std::string error;
        ASSERT_TRUE(Xdotool(Display(), xdotoolArguments, error)) << error;
    }

    void ClickIn(const QString& window, int x, int y) const {
        std::string error;
        ASSERT_TRUE(support::ClickIn(Display(), window, x, y, error)) << error;
    }

    // The main window's frame stands at the top of the screen, 400 twips from its right edge.
    void ExpectAtTopRight(const QString& window) const {
        const Geometry frame = Frame(window);
        EXPECT_EQ(frame.y, 0);
        EXPECT_NEAR(screenWidth_ - frame.Right(), Pixels(400), Tolerance());
    }

    QTemporaryDir folder_;
    QString program_;
    XSession session_;
    int screenWidth_ = 0;
};

TEST_P(WindowManager, PlacesEveryWindowByItsFrame) {
    ChildProcess tarnwick;
    tarnwick.process.setProcessEnvironment(EnvironmentFor(Display()));
    tarnwick.process.setProcessChannelMode(QProcess::ForwardedChannels);
    tarnwick.process.start(program_, {});
    ASSERT_TRUE(tarnwick.process.waitForStarted(StepTimeoutMs)) << Describe(tarnwick.process);
    std::string error;
    const std::optional<QString> main = WaitForWindow(Display(), u"Tarnwick"_s, error);
    ASSERT_TRUE(main) << error;
    ExpectAtTopRight(*main);
    const Geometry folded = Frame(*main);

    // The drop-down button sits at the right end of the URL bar, the client area's only row when
    // the window is folded: the bottom of the window.
    // The URL bar keeps its place below the menu bar when the tree unfolds under it.
    const std::optional<Geometry> inside = WindowGeometry(Display(), *main, error);
    ASSERT_TRUE(inside) << error;
    const int urlBarMiddle = inside->height - Pixels(135);
    const int dropDownButton = inside->width - Pixels(150);
    ClickIn(*main, dropDownButton, urlBarMiddle);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Frame(*main).height > folded.height; }, StepTimeoutMs));
    const Geometry unfolded = Frame(*main);
    EXPECT_NEAR(unfolded.height, Pixels(3690), Tolerance());
    EXPECT_EQ(unfolded.y, 0);
    EXPECT_EQ(unfolded.Right(), folded.Right());

    // The first group, the tree's first row, selected for Add URL.
    ClickIn(*main, Pixels(1000), urlBarMiddle + Pixels(270));
    Run({u"key"_s, u"--clearmodifiers"_s, u"alt+e"_s});
    ASSERT_TRUE(WaitForVisibleWindows(Display(), tarnwick.process.processId(), 2, error)) << error;
    Run({u"key"_s, u"Return"_s});
    const std::optional<QString> dialog = WaitForWindow(Display(), u"Add URL"_s, error);
    ASSERT_TRUE(dialog) << error;
    const Geometry dialogFrame = Frame(*dialog);
    EXPECT_NEAR(dialogFrame.Right(), unfolded.Right(), Tolerance());
    EXPECT_NEAR(dialogFrame.y, unfolded.Bottom(), Tolerance());

    // "Add from the browser", the dialog's button at 2460, 0, 1815 by 300.
    ClickIn(*dialog, Pixels(2460 + 900), Pixels(150));
    const std::optional<QString> pickList =
        WaitForWindow(Display(), u"Add URL from the browser"_s, error);
    ASSERT_TRUE(pickList) << error;
    const Geometry pickFrame = Frame(*pickList);
    EXPECT_NEAR(pickFrame.x, unfolded.x, Tolerance());
    EXPECT_NEAR(pickFrame.width, unfolded.width, Tolerance());
    EXPECT_NEAR(pickFrame.Bottom(), Frame(*dialog).y, Tolerance());

    // Moved away, the main window comes back to the top right when the user comes back to it
    // from the dialog.
    Run({u"windowmove"_s, u"--sync"_s, *main, u"100"_s, u"300"_s});
    Run({u"windowactivate"_s, u"--sync"_s, *dialog});
    Run({u"windowactivate"_s, u"--sync"_s, *main});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame(*main).y == 0; }, StepTimeoutMs));
    ExpectAtTopRight(*main);

    // Folded again: the window is as high as at start.
    ClickIn(*main, dropDownButton, urlBarMiddle);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Frame(*main).height < unfolded.height; }, StepTimeoutMs));
    EXPECT_EQ(Frame(*main).height, folded.height);
    ExpectAtTopRight(*main);
}

INSTANTIATE_TEST_SUITE_P(DotsPerInch, WindowManager, ::testing::Values(96, 192),
                         [](const auto& tested) { return std::to_string(tested.param) + "Dpi"; });

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
