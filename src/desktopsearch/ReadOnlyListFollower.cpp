#include "desktopsearch/ReadOnlyListFollower.h"

#include "platform/ProgramFolderFiles.h"
#include "store/BookmarkTree.h"
#include "store/DefaultList.h"
#include "store/ListFile.h"
#include "store/ListReload.h"

#include <QFileInfo>

namespace desktopsearch {
namespace {

// Where the file system does not report a change (a mount, a network folder), or a file was
// caught half written, the list is looked at again this often.
constexpr int RetryMs = 1000;

} // namespace

ReadOnlyListFollower::ReadOnlyListFollower(store::BookmarkTree& tree,
                                           const platform::ProgramFolderFiles& files, QString path)
    : tree_(tree), files_(files), path_(std::move(path)) {
    connect(&watch_, &store::ListFileWatch::Changed, this, &ReadOnlyListFollower::Follow);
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
    watch_.WatchFor(ListPath(), files_.PathToWrite(path_));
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
    // A file that holds no list (a text file moved over it) is not shown as an empty list.
    if (*bytes == known_ || store::KindOfListBytes(*bytes) == store::ListBytesKind::NotAList)
        return;
    if (!store::EndsWithWholeLine(*bytes) && unfinished_ != *bytes) {
        unfinished_ = *bytes;
        retryTimer_.start();
        return;
    }
    unfinished_.reset();
    known_ = *bytes;
    store::ReplaceKeepingView(tree_, store::ContentOfListBytes(*bytes));
}

} // namespace desktopsearch
