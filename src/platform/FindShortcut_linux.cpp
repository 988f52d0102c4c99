#include "platform/FindShortcut.h"

#include "platform/FindKeySetting.h"
#include "platform/GlobalShortcutKind.h"
#include "platform/PortalGlobalShortcut.h"
#include "platform/WindowSystem.h"
#include "platform/X11GlobalShortcut.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

void Say(const QString& line) {
    std::fprintf(stderr, "tarnwick: %s\n", qPrintable(line));
}

std::unique_ptr<GlobalShortcut> GrabOnX11(const KeyChord& key) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return std::make_unique<GlobalShortcut>();
    auto grabbed = std::make_unique<X11GlobalShortcut>(x11->connection(), key);
    const QString change =
        QStringLiteral("choose another key with find-shortcut in %1").arg(SettingsFilePath());
    switch (grabbed->Outcome()) {
    case x11::GrabOutcome::Held:
        break;
    case x11::GrabOutcome::TakenByAnother:
        Say(QStringLiteral("%1 is taken by another program, so it does not bring up the find; %2")
                .arg(key.Text(), change));
        break;
    case x11::GrabOutcome::NoSuchKey:
        Say(QStringLiteral("the keyboard has no key %1, so no key brings up the find; %2")
                .arg(key.keyName, change));
        break;
    case x11::GrabOutcome::Refused:
        Say(QStringLiteral("the X server refused to pass %1 to Tarnwick, so it does not bring up "
                           "the find; %2")
                .arg(key.Text(), change));
        break;
    }
    return grabbed;
}

} // namespace

std::unique_ptr<GlobalShortcut> MakeFindShortcut() {
    const FindKeySetting setting = ReadFindKeySetting(SettingsFilePath());
    if (!setting.problem.isEmpty())
        Say(setting.problem);
    if (!setting.key)
        return std::make_unique<GlobalShortcut>();
    const bool waylandSession =
        IsWaylandSession([](const char* name) -> const char* { return std::getenv(name); });
    switch (ChooseGlobalShortcut(QGuiApplication::platformName(), waylandSession)) {
    case GlobalShortcutKind::X11Grab:
        return GrabOnX11(*setting.key);
    case GlobalShortcutKind::Portal: {
        auto portal =
            std::make_unique<PortalGlobalShortcut>(ApplicationId.toString(), QStringLiteral("find"),
                                                   QStringLiteral("Find a bookmark"), *setting.key);
        // Connecting to the session bus takes milliseconds: the window shows first.
        QMetaObject::invokeMethod(
            portal.get(),
            [started = portal.get()] { started->Start(QDBusConnection::sessionBus()); },
            Qt::QueuedConnection);
        return portal;
    }
    case GlobalShortcutKind::None:
        break;
    }
    return std::make_unique<GlobalShortcut>();
}

} // namespace platform
