#include "desktopsearch/SearchService.h"

namespace desktopsearch {

SearchService::SearchService(const platform::ProgramFolderFiles& files, const QString& path,
                             platform::Shell& shell, GnomeSearchProvider::FindInBar startBar,
                             int idleMs)
    : follower_(tree_, files, path), finder_(tree_),
      search_(tree_, finder_, shell, std::move(startBar)) {
    idle_.setSingleShot(true);
    idle_.setInterval(idleMs);
    connect(&idle_, &QTimer::timeout, this, &SearchService::Done);
    connect(&search_, &DesktopSearch::Asked, &idle_, qOverload<>(&QTimer::start));
    connect(&search_, &DesktopSearch::NameLost, this, &SearchService::Done);
}

bool SearchService::Start(QDBusConnection bus) {
    follower_.Load();
    if (!search_.Serve(bus, NameClaim::GiveWay))
        return false;
    idle_.start();
    return true;
}

} // namespace desktopsearch
