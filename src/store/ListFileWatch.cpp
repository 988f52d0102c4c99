#include "store/ListFileWatch.h"

#include <QDir>
#include <QFileInfo>

namespace store {
namespace {

// The folder of the path, or the nearest folder above it that exists: the one to watch for the
// list's folder to come back.
QString NearestFolder(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

} // namespace

ListFileWatch::ListFileWatch() {
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, &ListFileWatch::Changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &soon_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &soon_, qOverload<>(&QTimer::start));
}

void ListFileWatch::WatchFor(const QString& path, const QString& laterPath) {
    QStringList wanted = {NearestFolder(path)};
    if (!laterPath.isEmpty())
        wanted << NearestFolder(laterPath);
    if (QFileInfo::exists(path)) {
        wanted << path;
        if (!seenFolders_.contains(NearestFolder(path)))
            seenFolders_ << NearestFolder(path);
    }
    // The folders where the list was seen stay watched: a sync tool replaces the file by removing
    // it and moving the new one in, and a look in between may find the list somewhere else for
    // the moment (the file beside the program, while the user's copy is away).
    wanted << seenFolders_;
    const QFileInfo list(path);
    if (list.isSymLink()) {
        const QString target = list.symLinkTarget();
        wanted << NearestFolder(target);
        if (QFileInfo::exists(target))
            wanted << target;
    }
    wanted.removeDuplicates();
    const QStringList watched = watcher_.files() + watcher_.directories();
    QStringList removed;
    for (const QString& one : watched) {
        if (!wanted.contains(one))
            removed << one;
    }
    if (!removed.isEmpty())
        watcher_.removePaths(removed);
    QStringList added;
    for (const QString& one : wanted) {
        if (!watched.contains(one))
            added << one;
    }
    if (!added.isEmpty())
        watcher_.addPaths(added);
}

} // namespace store
