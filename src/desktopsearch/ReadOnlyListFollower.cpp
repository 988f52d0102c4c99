#include "desktopsearch/ReadOnlyListFollower.h"

#include "platform/ProgramFolderFiles.h"
#include "store/BookmarkTree.h"
#include "store/DefaultList.h"
#include "store/ListFile.h"
#include "store/ListReload.h"

#include <QDir>
#include <QFileInfo>

namespace desktopsearch {
namespace {

// Where the file system does not report a change (a mount, a network folder), or a file was
// caught half written, the list is looked at again this often.
constexpr int RetryMs = 1000;

bool EndsWithWholeLine(const QByteArray& bytes) {
    return bytes.isEmpty() || bytes.endsWith(store::ScrambledListBytes(u"\r\n"));
}

// The folder of the path, or the nearest folder above it that exists.
QString NearestFolder(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

} // namespace

ReadOnlyListFollower::ReadOnlyListFollower(store::BookmarkTree& tree,
                                           const platform::ProgramFolderFiles& files, QString path)
    : tree_(tree), files_(files), path_(std::move(path)) {
    // A sync tool's rename comes as several reports; they are followed once.
    followTimer_.setSingleShot(true);
    followTimer_.setInterval(0);
    connect(&followTimer_, &QTimer::timeout, this, &ReadOnlyListFollower::Follow);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &followTimer_,
            qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &followTimer_,
            qOverload<>(&QTimer::start));
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(RetryMs);
    connect(&retryTimer_, &QTimer::timeout, this, &ReadOnlyListFollower::Follow);
}

// The bar reads its own list from the user's copy once there is one, which the bar may make
// while this program runs.
QString ReadOnlyListFollower::ListPath() const {
    return files_.PathToRead(path_);
}

void ReadOnlyListFollower::Load() {
    const QString path = ListPath();
    store::ListFileRead read;
    if (!store::WhyNotThereYet(path).isEmpty()) {
        store::AddDefaultList(tree_);
        retryTimer_.start();
    } else if (const store::ListFileLoad load =
                   store::LoadListFile(tree_, path, store::OpenFile, &read);
               load == store::ListFileLoad::FromFile) {
        known_ = read.bytes;
    } else if (load == store::ListFileLoad::Unreadable) {
        retryTimer_.start();
    }
    WatchAgain();
}

void ReadOnlyListFollower::WatchAgain() {
    const QString path = ListPath();
    QStringList wanted = {NearestFolder(path), NearestFolder(files_.PathToWrite(path_))};
    if (QFileInfo::exists(path))
        wanted << path;
    // A link's target counts: the sync tool replaces the file where the link leads.
    const QFileInfo list(path);
    if (list.isSymLink()) {
        const QString target = list.symLinkTarget();
        wanted << NearestFolder(target);
        if (QFileInfo::exists(target))
            wanted << target;
    }
    wanted.removeDuplicates();
    const QStringList watched = watcher_.files() + watcher_.directories();
    QStringList gone;
    for (const QString& one : watched) {
        if (!wanted.contains(one))
            gone << one;
    }
    if (!gone.isEmpty())
        watcher_.removePaths(gone);
    QStringList added;
    for (const QString& one : wanted) {
        if (!watched.contains(one))
            added << one;
    }
    if (!added.isEmpty())
        watcher_.addPaths(added);
}

// A list that went away keeps the tree as it was: the bar does the same, and a sync tool's
// replacement of the file comes as a removal first.
void ReadOnlyListFollower::Follow() {
    WatchAgain();
    const QString path = ListPath();
    if (!QFileInfo::exists(path)) {
        if (!store::WhyNotThereYet(path).isEmpty())
            retryTimer_.start();
        return;
    }
    const std::optional<QByteArray> bytes = store::ReadFileBytes(path);
    if (!bytes) {
        retryTimer_.start();
        return;
    }
    if (*bytes == known_)
        return;
    if (!EndsWithWholeLine(*bytes) && unfinished_ != *bytes) {
        unfinished_ = *bytes;
        retryTimer_.start();
        return;
    }
    unfinished_.reset();
    known_ = *bytes;
    store::ReplaceKeepingView(tree_, store::ContentOfListBytes(*bytes));
}

} // namespace desktopsearch
