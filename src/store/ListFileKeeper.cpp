#include "store/ListFileKeeper.h"

#include "platform/ProgramFolderFiles.h"
#include "store/BookmarkTree.h"
#include "store/ConflictCopies.h"
#include "store/DefaultList.h"
#include "store/ListBackups.h"
#include "store/ListReload.h"
#include "store/ThreeWayMerge.h"
#include "store/WrittenVersions.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace store {
namespace {

// While a save fails or the list is not there yet, the program looks again this often, also
// where the file system does not report the change (a mount, a network folder).
constexpr int RetryMs = 1000;

// Also a link that leads nowhere counts: a write through it would land somewhere else.
bool IsTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// True when `to` lacks a group or a URL that `from` holds, counted as often as it occurs. A
// group that is the same in both is passed over at once: a change touches few groups.
bool DropsSomething(const ListContent& from, const ListContent& to) {
    QHash<QString, std::vector<const GroupContent*>> toGroups;
    for (const GroupContent& group : to)
        toGroups[group.name].push_back(&group);
    for (const GroupContent& group : from) {
        std::vector<const GroupContent*>& namesakes = toGroups[group.name];
        if (namesakes.empty())
            return true;
        const GroupContent& other = *namesakes.front();
        namesakes.erase(namesakes.begin());
        if (group.urls == other.urls)
            continue;
        QHash<QString, int> held;
        for (const QString& url : other.urls)
            ++held[url];
        for (const QString& url : group.urls) {
            if (--held[url] < 0)
                return true;
        }
    }
    return false;
}

} // namespace

ListFileKeeper::ListFileKeeper(BookmarkTree& tree, const platform::ProgramFolderFiles& files,
                               const platform::Clock& clock, OpenToRead open)
    : tree_(tree), files_(files), clock_(clock), open_(std::move(open)) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(0);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { Save(); });
    // A command may change the tree in several steps; the one save comes after the last.
    const auto saveSoon = [this] { saveTimer_.start(); };
    connect(&tree_, &QAbstractItemModel::dataChanged, this, saveSoon);
    connect(&tree_, &QAbstractItemModel::rowsInserted, this, saveSoon);
    connect(&tree_, &QAbstractItemModel::rowsRemoved, this, saveSoon);
    connect(&tree_, &QAbstractItemModel::modelReset, this, saveSoon);

    // A file written in steps is told by its unfinished line.
    connect(&watch_, &ListFileWatch::Changed, this, [this] {
        Follow();
        if (!failure_.isEmpty())
            Save();
    });

    graceTimer_.setSingleShot(true);
    connect(&graceTimer_, &QTimer::timeout, this, &ListFileKeeper::Follow);

    retryTimer_.setInterval(RetryMs);
    connect(&retryTimer_, &QTimer::timeout, this, [this] {
        if (!failure_.isEmpty())
            Save();
        else if (state_ == State::Waiting || unfinished_)
            Follow();
        else
            retryTimer_.stop();
    });
}

QString ListFileKeeper::ListPath() const {
    return files_.PathToRead(path_);
}

QString ListFileKeeper::BackupsFolder() const {
    return ListBackups(ListPath(), clock_).Folder();
}

ListFileLoad ListFileKeeper::Load(const QString& path) {
    path_ = path;
    if (!WhyNotThereYet(ListPath()).isEmpty()) {
        AddDefaultList(tree_);
        base_ = ContentOfTree(tree_);
        state_ = State::Waiting;
        retryTimer_.start();
    } else {
        ListFileRead read;
        const ListFileLoad load = LoadListFile(tree_, ListPath(), open_, &read);
        state_ = load == ListFileLoad::Unreadable ? State::Unreadable : State::InStep;
        base_ = ContentOfTree(tree_);
        if (load == ListFileLoad::FromFile) {
            known_ = read.bytes;
            TakeInOutsideVersion(read.bytes);
            SetLeftOut(read.leftOut, read.bytes);
        }
    }
    // Filling the tree from the file changed nothing that the file does not hold.
    saveTimer_.stop();
    if (state_ != State::Unreadable)
        WatchAgain();
    TakeInConflictCopies();
    StatusMayHaveChanged();
    return state_ == State::Waiting      ? ListFileLoad::DefaultList
           : state_ == State::Unreadable ? ListFileLoad::Unreadable
           : known_                      ? ListFileLoad::FromFile
                                         : ListFileLoad::DefaultList;
}

void ListFileKeeper::AllowWriting() {
    mayReplaceUnreadable_ = true;
    saveTimer_.start();
}

bool ListFileKeeper::HasUnsavedChanges() const {
    return (!known_ && state_ == State::InStep) || ContentOfTree(tree_) != base_;
}

void ListFileKeeper::WatchAgain() {
    watch_.WatchFor(ListPath());
}

void ListFileKeeper::FollowFile() {
    Follow();
}

void ListFileKeeper::Follow() {
    if (state_ == State::Unreadable)
        return;
    WatchAgain();
    const QString path = ListPath();
    if (QFileInfo::exists(path)) {
        const std::optional<QByteArray> bytes = ReadFileBytes(path, open_);
        if (!bytes) {
            retryTimer_.start();
            return;
        }
        if (*bytes != known_ && !TakeIn(*bytes, base_))
            return;
        unfinished_.reset();
    }
    TakeInConflictCopies();
    StatusMayHaveChanged();
}

bool ListFileKeeper::TakeIn(const QByteArray& bytes, const ListContent& base) {
    if (!EndsWithWholeLine(bytes) && unfinished_ != bytes) {
        unfinished_ = bytes;
        retryTimer_.start();
        return false;
    }
    unfinished_.reset();
    int leftOut = 0;
    const ListContent theirs = ContentOfListBytes(bytes, &leftOut);
    const ListContent ours = ContentOfTree(tree_);
    const bool merging = ours != base;
    const ListContent result = merging ? MergeThreeWays(base, ours, theirs).content : theirs;
    state_ = State::InStep;
    known_ = bytes;
    TakeInOutsideVersion(bytes);
    base_ = theirs;
    SetLeftOut(leftOut, bytes);
    if (result != theirs && DropsSomething(theirs, result))
        ListBackups(ListPath(), clock_).Keep(bytes, QStringLiteral("merged"));
    if (result != ours)
        Replace(ours, result, merging ? QStringLiteral("merged") : QStringLiteral("replaced"));
    saveTimer_.stop();
    if (result != theirs)
        saveTimer_.start();
    return true;
}

void ListFileKeeper::TakeInOutsideVersion(const QByteArray& bytes) {
    fromOutside_ = bytes;
    shared_.reset();
}

// A version that this machine wrote was based on the version that it last had from outside;
// any other version came from outside itself.
const QByteArray& ListFileKeeper::SharedVersion() {
    if (!shared_)
        shared_ = WrittenVersions(ListPath()).ParentOf(*fromOutside_).value_or(*fromOutside_);
    return *shared_;
}

void ListFileKeeper::Replace(const ListContent& current, const ListContent& content,
                             const QString& why) {
    if (DropsSomething(current, content))
        ListBackups(ListPath(), clock_).Keep(ListFileBytes(tree_), why);
    ReplaceKeepingView(tree_, content);
}

void ListFileKeeper::TakeInConflictCopies() {
    if (state_ != State::InStep)
        return;
    const WrittenVersions written(ListPath());
    const ListBackups backups(ListPath(), clock_);
    for (const QString& copy : ConflictCopiesOf(ListPath())) {
        const std::optional<QByteArray> bytes = ReadFileBytes(copy, open_);
        if (!bytes)
            continue;
        if (!EndsWithWholeLine(*bytes)) {
            retryTimer_.start();
            continue;
        }
        // A copy of this machine's own write was made here by the sync tool, and the other
        // machines may still be fetching it: taken away at once, it would leave them a partial
        // download, and a merge written here at the same time as theirs would meet their sync
        // half way. Their program merges it and moves it out; this one waits a while, for
        // machines where none runs.
        const std::optional<QByteArray> parentOfCopy = written.ParentOf(*bytes);
        if (parentOfCopy) {
            const QDateTime since = firstSeen_.value(copy, QDateTime::currentDateTime());
            firstSeen_.insert(copy, since);
            if (since.msecsTo(QDateTime::currentDateTime()) < conflictCopyGraceMs_) {
                if (!graceTimer_.isActive())
                    graceTimer_.start(conflictCopyGraceMs_);
                continue;
            }
        }
        // The base is the version that the two sides last shared, where this machine's record
        // knows it; without it, the copy only adds what the list lacks.
        std::optional<QByteArray> parent = parentOfCopy;
        if (!parent && known_)
            parent = written.ParentOf(*known_);
        const ListContent base = parent ? ContentOfListBytes(*parent) : ListContent();
        const ListContent ours = ContentOfTree(tree_);
        const ListContent merged = MergeThreeWays(base, ours, ContentOfListBytes(*bytes)).content;
        if (merged != ours)
            Replace(ours, merged, QStringLiteral("conflict"));
        saveTimer_.start();
        firstSeen_.remove(copy);
        if (!backups.MoveIn(copy))
            Report(QStringLiteral("tarnwick: the conflict copy %1 was merged into the "
                                  "list but could not be moved to %2.")
                       .arg(copy, backups.Folder()));
    }
}

void ListFileKeeper::SetConflictCopyGrace(int milliseconds) {
    conflictCopyGraceMs_ = milliseconds;
}

bool ListFileKeeper::Save() {
    saveTimer_.stop();
    if (state_ == State::Unreadable && !mayReplaceUnreadable_)
        return false;
    if (state_ == State::Waiting) {
        Follow();
        if (state_ == State::Waiting) {
            StatusMayHaveChanged();
            return false;
        }
    }
    const QString path = files_.PathToWrite(path_);
    if (state_ != State::Unreadable && IsTaken(path)) {
        const std::optional<QByteArray> bytes = ReadFileBytes(path, open_);
        // A file that can't be read is not written over: it may hold a list never seen here.
        if (!bytes) {
            SetFailure(QStringLiteral("the list file can't be read"));
            return false;
        }
        if (*bytes != known_ && !TakeIn(*bytes, base_))
            return false;
        // Compared as bytes: keys that a command renumbers after a save change no content.
        if (ListFileBytes(tree_) == *bytes) {
            SetFailure({});
            return true;
        }
    }
    return Write();
}

bool ListFileKeeper::Write() {
    const QString path = files_.PathToWrite(path_);
    if (leftOutBytes_) {
        ListBackups(ListPath(), clock_).Keep(*leftOutBytes_, QStringLiteral("left-out"));
        leftOutBytes_.reset();
    }
    QString error;
    const std::optional<QByteArray> written = WriteListFile(path, tree_, &error);
    if (!written) {
        SetFailure(QFileInfo(path).absoluteDir().exists() ? error
                                                          : QStringLiteral("folder missing"));
        return false;
    }
    if (fromOutside_)
        WrittenVersions(ListPath()).Remember(*written, SharedVersion());
    known_ = *written;
    base_ = ContentOfTree(tree_);
    state_ = State::InStep;
    mayReplaceUnreadable_ = false;
    SetFailure({});
    // A list file that could not be read has been replaced: the status no longer says so.
    StatusMayHaveChanged();
    WatchAgain();
    return true;
}

std::optional<QString> ListFileKeeper::Rescue() {
    const std::optional<QString> kept =
        ListBackups(ListPath(), clock_).Keep(ListFileBytes(tree_), QStringLiteral("not-saved"));
    if (kept)
        emit Reported(QStringLiteral("tarnwick: the list %1 could not be saved; its changes are "
                                     "kept in %2.")
                          .arg(ListPath(), *kept));
    else
        emit Reported(QStringLiteral("tarnwick: the list %1 could not be saved, nor kept in %2.")
                          .arg(ListPath(), BackupsFolder()));
    return kept;
}

// Said once the event loop runs: a load at start-up reports before anyone listens.
void ListFileKeeper::Report(const QString& line) {
    QMetaObject::invokeMethod(
        this, [this, line] { emit Reported(line); }, Qt::QueuedConnection);
}

void ListFileKeeper::SetFailure(const QString& failure) {
    if (failure == failure_)
        return;
    const bool wasFailing = !failure_.isEmpty();
    failure_ = failure;
    if (!failure_.isEmpty()) {
        Report(QStringLiteral("tarnwick: the list %1 is not saved: %2. The changes stay in "
                              "the window and are saved as soon as they can be.")
                   .arg(files_.PathToWrite(path_), failure_));
        retryTimer_.start();
    } else if (wasFailing) {
        Report(QStringLiteral("tarnwick: the list %1 is saved.").arg(ListPath()));
    }
    StatusMayHaveChanged();
}

void ListFileKeeper::SetLeftOut(int leftOut, const QByteArray& bytes) {
    if (leftOut == 0) {
        leftOutBytes_.reset();
    } else if (leftOutBytes_ != bytes) {
        leftOutBytes_ = bytes;
        Report(QStringLiteral("tarnwick: %1 entries of the list %2 are left out: it has "
                              "room for 99 groups of 99 URLs. The file as read is kept "
                              "in %3 before the list is written.")
                   .arg(leftOut)
                   .arg(ListPath(), BackupsFolder()));
    }
    leftOut_ = leftOut;
}

QString ListFileKeeper::Status() const {
    if (!failure_.isEmpty())
        return QStringLiteral("not saved: ") + failure_;
    if (state_ == State::Waiting) {
        const QString reason = WhyNotThereYet(ListPath());
        return QStringLiteral("waiting: ") +
               (reason.isEmpty() ? QStringLiteral("no list file yet") : reason);
    }
    if (state_ == State::Unreadable)
        return QStringLiteral("the list can't be read");
    if (leftOut_ > 0)
        return QStringLiteral("%1 left out").arg(leftOut_);
    return {};
}

void ListFileKeeper::StatusMayHaveChanged() {
    const QString status = Status();
    if (status == lastStatus_)
        return;
    lastStatus_ = status;
    emit StatusChanged();
}

} // namespace store
