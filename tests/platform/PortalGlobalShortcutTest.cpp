// The find key through the desktop portal, against a fake portal on a session bus of the test's
// own: ctest runs this under dbus-run-session, on a bus that starts no services of the system.

#include "platform/PortalGlobalShortcut.h"
#include "support/FakePortal.h"
#include "support/Text.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace platform {
namespace {

using support::FakePortal;
using support::S;

constexpr int WaitMs = 5000;

std::unique_ptr<PortalGlobalShortcut> FindKey() {
    return std::make_unique<PortalGlobalShortcut>(
        S("org.example.tarnwick"), S("find"), S("Find a bookmark"), *ParseKeyChord(u"Ctrl+Alt+B"));
}

// Counts the portal's Activated signals as the program's own connection gets them, in the order
// in which the program's key gets them too.
class ActivationCounter : public QObject {
    Q_OBJECT
public:
    ActivationCounter() {
        QDBusConnection::sessionBus().connect(
            S("org.freedesktop.portal.Desktop"), S("/org/freedesktop/portal/desktop"),
            S("org.freedesktop.portal.GlobalShortcuts"), S("Activated"), this, SLOT(Seen()));
    }
    int count = 0;

public slots:
    void Seen() { ++count; }
};

TEST(PortalGlobalShortcut, RegistersTheProgramThenBindsTheFindKeyInASession) {
    FakePortal portal({});
    std::string error;
    ASSERT_TRUE(portal.Serve(error)) << error;
    const auto key = FindKey();
    QSignalSpy bound(key.get(), &PortalGlobalShortcut::Bound);

    key->Start(QDBusConnection::sessionBus());

    ASSERT_TRUE(QTest::qWaitFor([&] { return bound.count() == 1; }, WaitMs));
    EXPECT_EQ(portal.Calls(), (QStringList{S("Register"), S("CreateSession"), S("BindShortcuts")}));
    EXPECT_EQ(portal.RegisteredApplicationId(), S("org.example.tarnwick"));
    EXPECT_EQ(portal.BoundSession(), portal.CreatedSession());
    ASSERT_EQ(portal.BoundShortcuts().size(), 1);
    const FakePortal::Shortcut& shortcut = portal.BoundShortcuts()[0];
    EXPECT_EQ(shortcut.id, S("find"));
    EXPECT_EQ(shortcut.properties.value(S("description")).toString(), S("Find a bookmark"));
    EXPECT_EQ(shortcut.properties.value(S("preferred_trigger")).toString(), S("CTRL+ALT+B"));
}

TEST(PortalGlobalShortcut, OnlyTheFindKeyOfItsOwnSessionIsPressed) {
    FakePortal portal({});
    std::string error;
    ASSERT_TRUE(portal.Serve(error)) << error;
    const auto key = FindKey();
    QSignalSpy bound(key.get(), &PortalGlobalShortcut::Bound);
    QSignalSpy pressed(key.get(), &GlobalShortcut::Pressed);
    key->Start(QDBusConnection::sessionBus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bound.count() == 1; }, WaitMs));
    ActivationCounter activations;

    portal.Activate(portal.CreatedSession(), S("find"));
    portal.Activate(portal.CreatedSession() + S("_other"), S("find"));
    portal.Activate(portal.CreatedSession(), S("another"));
    // The key may get a signal just after the counter does: this last one is not looked at.
    portal.Activate(portal.CreatedSession(), S("another"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count == 4; }, WaitMs));
    EXPECT_EQ(pressed.count(), 1);
}

struct Missing {
    const char* name;
    // No portal at all on the bus when false.
    bool served;
    FakePortal::Offers offers;
};

void PrintTo(const Missing& tested, std::ostream* out) {
    *out << tested.name;
}

class MissingPortalCases : public ::testing::TestWithParam<Missing> {};

TEST_P(MissingPortalCases, NoKeyComesAndNothingIsSaid) {
    const Missing& tested = GetParam();
    FakePortal portal(tested.offers);
    std::string error;
    if (tested.served) {
        ASSERT_TRUE(portal.Serve(error)) << error;
    }
    const auto key = FindKey();
    QSignalSpy unavailable(key.get(), &PortalGlobalShortcut::Unavailable);
    QSignalSpy bound(key.get(), &PortalGlobalShortcut::Bound);
    testing::internal::CaptureStderr();

    key->Start(QDBusConnection::sessionBus());

    const bool ended = QTest::qWaitFor([&] { return unavailable.count() == 1; }, WaitMs);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_EQ(bound.count(), 0);
    EXPECT_EQ(said, "");
}

INSTANTIATE_TEST_SUITE_P(
    Portals, MissingPortalCases,
    ::testing::Values(Missing{"NoPortal", false, {}},
                      Missing{"NoGlobalShortcuts", true, {.globalShortcuts = false}},
                      Missing{"TheUserRefusedTheKey", true, {.refuseKeys = true}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Portals older than the host registry still bind keys, for the program that they guess.
TEST(PortalGlobalShortcut, APortalWithoutTheRegistryBindsTheKeyAllTheSame) {
    FakePortal portal({.registry = false});
    std::string error;
    ASSERT_TRUE(portal.Serve(error)) << error;
    const auto key = FindKey();
    QSignalSpy bound(key.get(), &PortalGlobalShortcut::Bound);

    key->Start(QDBusConnection::sessionBus());

    ASSERT_TRUE(QTest::qWaitFor([&] { return bound.count() == 1; }, WaitMs));
    EXPECT_EQ(portal.BoundShortcuts().size(), 1);
}

} // namespace
} // namespace platform

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

#include "PortalGlobalShortcutTest.moc"
