#pragma once

#include "desktopsearch/BookmarkSearch.h"
#include "desktopsearch/GnomeSearchProvider.h"
#include "desktopsearch/KRunnerRunner.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

namespace desktopsearch {

// How a program takes the search's name on the bus, so that only one answers: the running bar
// takes it from a program that serves only the search, which gives it up.
enum class NameClaim {
    // The running bar: it takes the name from a program that allows it, and keeps it.
    TakeOver,
    // A program without a window: it takes the name only while no one holds it, and gives it
    // to a bar that asks.
    GiveWay,
};

// The desktops' search of the bookmarks on the session bus: KRunner's runner and GNOME Shell's
// search provider, over the tree and the finder that the program already has. Opening a result
// goes through the shell; the desktop's wish to see the program's own find goes to
// `findInBar` with the typed words.
class DesktopSearch final : public QObject {
    Q_OBJECT
public:
    DesktopSearch(const store::BookmarkTree& tree, find::BookmarkFinder& finder,
                  platform::Shell& shell, GnomeSearchProvider::FindInBar findInBar,
                  QObject* parent = nullptr);

    // Puts the two interfaces on the bus and takes the name; false when the bus is not there or
    // the name is another program's.
    bool Serve(QDBusConnection bus, NameClaim claim);

    KRunnerRunner& Runner() { return runner_; }
    GnomeSearchProvider& Provider() { return provider_; }

signals:
    // A desktop called one of the interfaces.
    void Asked();
    // Another program took the name: the desktops ask it now.
    void NameLost();

private:
    BookmarkSearch search_;
    KRunnerRunner runner_;
    GnomeSearchProvider provider_;
    QDBusServiceWatcher watcher_;
};

} // namespace desktopsearch
