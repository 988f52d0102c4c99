#include "desktopsearch/DesktopSearch.h"

#include "desktopsearch/SearchNames.h"

#include <QDBusConnectionInterface>

namespace desktopsearch {

DesktopSearch::DesktopSearch(const store::BookmarkTree& tree, find::BookmarkFinder& finder,
                             platform::Shell& shell, GnomeSearchProvider::FindInBar findInBar,
                             QObject* parent)
    : QObject(parent), search_(tree, finder, shell), runner_(search_),
      provider_(search_, std::move(findInBar)) {
    connect(&runner_, &KRunnerRunner::Asked, this, &DesktopSearch::Asked);
    connect(&provider_, &GnomeSearchProvider::Asked, this, &DesktopSearch::Asked);
}

bool DesktopSearch::Serve(QDBusConnection bus, NameClaim claim) {
    if (!bus.isConnected())
        return false;
    RegisterKRunnerTypes();
    GnomeSearchProvider::RegisterTypes();
    if (!bus.registerObject(KRunnerPath, &runner_, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(GnomeSearchPath, &provider_, QDBusConnection::ExportAllSlots))
        return false;
    // Watched before the name is taken, so that no later owner goes unseen.
    watcher_.setConnection(bus);
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    watcher_.addWatchedService(BusName);
    const QString self = bus.baseService();
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this, self](const QString&, const QString& oldOwner, const QString& newOwner) {
                if (oldOwner == self && newOwner != self)
                    emit NameLost();
            });
    const bool takeOver = claim == NameClaim::TakeOver;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(BusName,
                                         takeOver ? QDBusConnectionInterface::ReplaceExistingService
                                                  : QDBusConnectionInterface::DontQueueService,
                                         takeOver ? QDBusConnectionInterface::DontAllowReplacement
                                                  : QDBusConnectionInterface::AllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

} // namespace desktopsearch
