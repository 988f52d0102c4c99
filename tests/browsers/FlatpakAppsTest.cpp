/*
 * Tests the Flatpak helpers. These take an app id from a path under .var/app, decide whether an
 * app has a running sandbox from the instance records in a runtime folder, and apply that to a
 * Firefox profile inside a sandbox. The fixture's RuntimeFolder gives each test its own runtime
 * folder. Instances are added before each check and removed after it, so cases do not see one
 * another's instances.
 */
#include "browsers/FlatpakApps.h"
#include "browsers/FirefoxProfiles.h"
#include "support/FirefoxProfile.h"
#include "support/ListFiles.h"
#include "support/RuntimeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The app id is the folder right after .var/app. There is none when nothing follows, or when the
// path lacks the dot in .var.
TEST(FlatpakAppOfPath, IsTheFolderNameAfterVarApp) {
    const struct {
        QString path;
        std::optional<QString> app;
    } cases[] = {
        {u"/home/u/.var/app/org.chromium.Chromium/config/chromium"_s, u"org.chromium.Chromium"_s},
        {u"/home/u/.var/app/org.mozilla.firefox"_s, u"org.mozilla.firefox"_s},
        {u"/home/u/.var/app/"_s, std::nullopt},
        {u"/home/u/.config/chromium"_s, std::nullopt},
        {u"/home/u/var/app/org.chromium.Chromium/config"_s, std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(browsers::FlatpakAppOfPath(test.path), test.app) << test.path.toStdString();
}

class FlatpakSandboxes : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime.IsValid()); }

    support::RuntimeFolder runtime;
};

// An app runs only if an instance's Application group has a name that matches once trimmed, and a
// pid that parses as a number of a live process. A trailing newline after the pid is allowed,
// while another group's name, a missing pid or a non-number pid do not count.
TEST_F(FlatpakSandboxes, AnAppRunsWhileAnInstanceNamesItAndItsProcessLives) {
    const QByteArray live = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray ended = QByteArray::number(support::DeadPid());
    const struct {
        const char* name;
        QByteArray info;
        std::optional<QByteArray> pid;
        bool runs;
    } cases[] = {
        {"a live instance", "[Application]\nname=org.example.App\nruntime=r\n", live, true},
        {"spaces and other groups", "[Instance]\nname=x\n\n[Application]\n name=org.example.App \n",
         live + "\n", true},
        {"an ended instance", "[Application]\nname=org.example.App\n", ended, false},
        {"another application", "[Application]\nname=org.example.Other\n", live, false},
        {"the name in another group", "[Instance]\nname=org.example.App\n", live, false},
        {"no process id", "[Application]\nname=org.example.App\n", std::nullopt, false},
        {"a process id that is no number", "[Application]\nname=org.example.App\n", "12a", false},
    };
    for (const auto& test : cases) {
        // Every case reuses instance id 1, so the removal at the end of the loop must come before
        // the next case is added.
        runtime.AddFlatpakInstance(u"1"_s, test.info, test.pid);
        EXPECT_EQ(browsers::FlatpakAppRuns(u"org.example.App"_s), test.runs) << test.name;
        runtime.RemoveFlatpakInstances();
    }
    // Once every instance is removed, nothing runs.
    EXPECT_FALSE(browsers::FlatpakAppRuns(u"org.example.App"_s)) << "no instance";
}

// The lock of a browser in a sandbox names a process id of the sandbox, which here is some
// other process or none: only a running sandbox of the browser's application tells.
TEST_F(FlatpakSandboxes, AFirefoxProfileInASandboxIsInUseWhileTheSandboxRuns) {
    // The profile lies under .var/app, which marks it as a sandboxed profile of the app
    // org.mozilla.firefox.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString profile =
        home.filePath(u".var/app/org.mozilla.firefox/.mozilla/firefox/a.default"_s);
    ASSERT_TRUE(QDir().mkpath(profile));
    const QByteArray info = "[Application]\nname=org.mozilla.firefox\n";
    const QByteArray live = QByteArray::number(QCoreApplication::applicationPid());

    // The lock names pid 2, this live process, and a dead process in turn. Without a sandbox the
    // profile is never in use, even when the pid is live. With a running sandbox it is always in
    // use, whichever pid the lock names.
    for (const qint64 lockPid :
         {qint64{2}, QCoreApplication::applicationPid(), support::DeadPid()}) {
        // Each round begins without a lock before a new one is written.
        QFile::remove(profile + u"/lock"_s);
        support::WriteLock(profile, lockPid);
        EXPECT_FALSE(browsers::ProfileInUse(profile)) << "no sandbox, lock names " << lockPid;
        runtime.AddFlatpakInstance(u"7"_s, info, live);
        EXPECT_TRUE(browsers::ProfileInUse(profile)) << "a sandbox, lock names " << lockPid;
        runtime.RemoveFlatpakInstances();
    }
    QFile::remove(profile + u"/lock"_s);
    runtime.AddFlatpakInstance(u"7"_s, info, live);
    // A running sandbox alone is not enough: the profile must also have a lock.
    EXPECT_FALSE(browsers::ProfileInUse(profile)) << "a sandbox, but no lock";
}

} // namespace
