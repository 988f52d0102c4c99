// The find key of the real program on an X server of the test's own: pressed in another program,
// with the locks on or off, it brings the bar up with the find started; the user's settings
// file changes the key or turns it off; a key that another program holds is said once and the
// bar runs on without it.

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

#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using support::Eventually;
using support::StepTimeoutMs;

class FindKey : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folders.isValid() && runtime.isValid());
        std::string error;
        ASSERT_TRUE(server.Start({}, error)) << error;
        display = server.Display();
        environment = support::EnvironmentFor(display);
        for (const char* folder : {"home", "config/tarnwick", "data/tarnwick"})
            ASSERT_TRUE(QDir().mkpath(folders.filePath(QString::fromLatin1(folder))));
        environment.insert(u"HOME"_s, folders.filePath(u"home"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, folders.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, folders.filePath(u"data"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        // The program stays off the session bus of the user who runs the tests.
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        ASSERT_NO_FATAL_FAILURE(opener.Install(folders.filePath(u"bin"_s), environment));
        support::WriteListFileLines(
            folders.filePath(u"data/tarnwick/AddressList.dat"_s),
            {support::Line("ZU01", "Search"),
             support::Line("ZU01 01", "Google https://www.google.com/"),
             support::Line("ZU01 02", "GoogleMaps https://maps.google.com/")});
        program = folders.filePath(u"program/tarnwick"_s);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNWICK_BINARY), program));
    }

    void WriteSettings(const char* text) const {
        support::WriteBytes(folders.filePath(u"config/tarnwick/tarnwick.conf"_s), text);
    }

    // The running bar, once its window shows: by then it has taken its key.
    QProcess& StartBar() {
        QProcess& bar = children.emplace_back(std::make_unique<support::ChildProcess>())->process;
        bar.setProcessEnvironment(environment);
        bar.start(program, {});
        EXPECT_TRUE(bar.waitForStarted(StepTimeoutMs)) << support::Describe(bar);
        std::string error;
        EXPECT_TRUE(support::WaitForVisibleWindows(display, bar.processId(), 1, error)) << error;
        window =
            Xdotool({u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(bar.processId())})
                .split(u'\n', Qt::SkipEmptyParts)
                .value(0);
        return bar;
    }

    // Another program that grabs the key; nothing once it has said whether it holds it.
    QProcess& StartGrabber(const QString& key) {
        QProcess& grabber =
            children.emplace_back(std::make_unique<support::ChildProcess>())->process;
        grabber.setProcessEnvironment(environment);
        grabber.start(QStringLiteral(KEY_GRABBER), {key});
        EXPECT_TRUE(grabber.waitForStarted(StepTimeoutMs)) << support::Describe(grabber);
        while (!grabber.canReadLine() && grabber.waitForReadyRead(StepTimeoutMs)) {
        }
        return grabber;
    }

    // Whether another program can grab the key, which it can't while the bar holds it.
    bool KeyIsFree(const QString& key) {
        QProcess& grabber = StartGrabber(key);
        const bool held = grabber.readLine() == "held\n";
        grabber.closeWriteChannel();
        EXPECT_TRUE(grabber.waitForFinished(StepTimeoutMs));
        return held;
    }

    QString Xdotool(const QStringList& arguments) const {
        std::string error;
        const std::optional<QString> output = support::Xdotool(display, arguments, error);
        EXPECT_TRUE(output) << error;
        return output.value_or(QString());
    }

    // The window has the focus with the find started: what is typed finds, Enter opens.
    void ExpectTheFindToOpen(const QString& typed, const QString& address) {
        ASSERT_TRUE(Eventually([&] { return Xdotool({u"getwindowfocus"_s}).trimmed() == window; }))
            << "the bar did not take the focus";
        Xdotool({u"type"_s, typed});
        Xdotool({u"key"_s, u"Return"_s});
        opened += address + u'\n';
        EXPECT_TRUE(Eventually([&] { return opener.Opened() == opened; }))
            << opener.Opened().toStdString();
    }

    QTemporaryDir folders;
    QTemporaryDir runtime;
    support::XSession server;
    QString display;
    QProcessEnvironment environment;
    support::FakeOpener opener;
    QString program;
    QString window;
    // The addresses that the bar has opened so far, a line each.
    QString opened;
    std::vector<std::unique_ptr<support::ChildProcess>> children;
};

struct Setting {
    const char* name;
    // The settings file's text; no file when null.
    const char* settings;
    // The key that brings up the find, as xdotool presses it; none when null.
    const char* key;
    // The locks that are on when it is pressed.
    std::vector<const char*> locks;
    // Keys that the bar leaves to other programs.
    std::vector<const char*> freeKeys;
};

void PrintTo(const Setting& tested, std::ostream* out) {
    *out << tested.name;
}

class FindKeySettings : public FindKey, public testing::WithParamInterface<Setting> {};

TEST_P(FindKeySettings, TheKeySetBringsUpTheFindAndNoOtherIsTaken) {
    const Setting& tested = GetParam();
    if (tested.settings != nullptr)
        WriteSettings(tested.settings);
    QProcess& bar = StartBar();
    ASSERT_FALSE(window.isEmpty());

    for (const char* key : tested.freeKeys)
        EXPECT_TRUE(KeyIsFree(QString::fromLatin1(key))) << key << " is taken";
    if (tested.key != nullptr) {
        const QString key = QString::fromLatin1(tested.key);
        EXPECT_FALSE(KeyIsFree(key)) << tested.key << " is not the bar's";
        for (const char* lock : tested.locks)
            Xdotool({u"key"_s, QString::fromLatin1(lock)});
        Xdotool({u"key"_s, key});
        ExpectTheFindToOpen(u"maps"_s, u"https://maps.google.com/"_s);
    }
    EXPECT_EQ(bar.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FindKeySettings,
    ::testing::Values(
        Setting{"TheDefault", nullptr, "ctrl+alt+b", {}, {"ctrl+alt+k"}},
        Setting{"WithNumLockOn", nullptr, "ctrl+alt+b", {"Num_Lock"}, {}},
        Setting{"WithCapsLockOn", nullptr, "ctrl+alt+b", {"Caps_Lock"}, {}},
        Setting{"WithCapsLockAndNumLockOn", nullptr, "ctrl+alt+b", {"Caps_Lock", "Num_Lock"}, {}},
        Setting{"AnotherKey", "find-shortcut=Ctrl+Alt+K\n", "ctrl+alt+k", {}, {"ctrl+alt+b"}},
        Setting{"None", "find-shortcut=none\n", nullptr, {}, {"ctrl+alt+b", "ctrl+alt+k"}},
        Setting{"Empty", "find-shortcut=\n", nullptr, {}, {"ctrl+alt+b"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The bar keeps the focus after it opened an address: the key is the find's all the same, not a
// key typed into the bar.
TEST_F(FindKey, TheKeyBringsUpTheFindAlsoWhileTheBarHasTheFocus) {
    QProcess& bar = StartBar();
    Xdotool({u"key"_s, u"ctrl+alt+b"_s});
    ExpectTheFindToOpen(u"maps"_s, u"https://maps.google.com/"_s);

    Xdotool({u"key"_s, u"ctrl+alt+b"_s});

    ExpectTheFindToOpen(u"google"_s, u"https://www.google.com/"_s);
    EXPECT_EQ(bar.state(), QProcess::Running);
}

TEST_F(FindKey, AKeyThatAnotherProgramHoldsIsSaidOnceAndTheBarRunsWithoutIt) {
    QProcess& other = StartGrabber(u"ctrl+alt+b"_s);
    ASSERT_EQ(other.readLine(), "held\n");

    QProcess& bar = StartBar();

    // The bar said it before its window showed.
    bar.setReadChannel(QProcess::StandardError);
    QString standardError;
    while (!standardError.contains(u"Ctrl+Alt+B"_s) && bar.waitForReadyRead(StepTimeoutMs))
        standardError += QString::fromLocal8Bit(bar.readAll());
    const QStringList said = standardError.split(u'\n', Qt::SkipEmptyParts).filter(u"Ctrl+Alt+B"_s);
    ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said[0].startsWith(u"tarnwick: "_s)) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(folders.filePath(u"config/tarnwick/tarnwick.conf"_s)))
        << said[0].toStdString();
    EXPECT_EQ(bar.state(), QProcess::Running);
    EXPECT_EQ(other.state(), QProcess::Running);
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
