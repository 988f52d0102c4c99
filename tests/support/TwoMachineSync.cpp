#include "support/TwoMachineSync.h"

#include "store/BookmarkTree.h"
#include "store/ConflictCopies.h"
#include "store/ListFile.h"
#include "store/ListFileKeeper.h"
#include "store/ListReload.h"
#include "store/ThreeWayMerge.h"
#include "support/FakeDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace support {
namespace {

const QString ListName = QStringLiteral("AddressList.dat");
// The grace for a conflict copy that a program leaves to the other machine ends only once both
// machines are otherwise quiet: the other machine's program has had every chance to merge it.
constexpr int NeverMs = 600000;
// How many looks the two machines and their sync tool may take to agree.
constexpr int MostSteps = 60;

bool IsSynced(const QString& name) {
    return name == ListName || store::IsConflictCopyOf(ListName, name);
}

std::optional<QByteArray> BytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// As the sync tool writes: beside the file, then renamed over it.
void ReplaceFile(const QString& path, const QByteArray& bytes) {
    const QString written = path + QStringLiteral(".syncing");
    QFile file(written);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    file.close();
    std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData());
}

QHash<QString, QByteArray> FolderState(const QString& folder) {
    QHash<QString, QByteArray> state;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        state.insert(name, BytesOf(QDir(folder).filePath(name)).value_or(QByteArray()));
    return state;
}

void RunEvents() {
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

// The content in an order of its own: what a list holds, whatever the order of its items.
store::ListContent Sorted(store::ListContent content) {
    for (store::GroupContent& group : content)
        std::sort(group.urls.begin(), group.urls.end());
    std::sort(content.begin(), content.end(),
              [](const auto& left, const auto& right) { return left.name < right.name; });
    return content;
}

// Whether the list holds what the edits make. Where both machines renamed the same group, either
// name is theirs to keep: a merge knows no order of the two renames.
bool HoldsWhatTheEditsMake(store::ListContent list, store::ListContent expected,
                           const store::ListContent& shared, const store::ListContent ends[2]) {
    QSet<QString> newNames;
    for (int side = 0; side < 2; ++side) {
        for (const store::GroupContent& group : ends[side])
            newNames.insert(group.name);
    }
    for (const store::GroupContent& group : shared)
        newNames.remove(group.name);
    const auto byUrls = [](const auto& left, const auto& right) {
        return std::tie(left.urls, left.name) < std::tie(right.urls, right.name);
    };
    list = Sorted(list);
    expected = Sorted(expected);
    std::sort(list.begin(), list.end(), byUrls);
    std::sort(expected.begin(), expected.end(), byUrls);
    if (list.size() != expected.size())
        return false;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const bool sameName =
            list[index].name == expected[index].name ||
            (newNames.contains(list[index].name) && newNames.contains(expected[index].name));
        if (list[index].urls != expected[index].urls || !sameName)
            return false;
    }
    return true;
}

// Whether the list lost nothing that the edits kept: every URL that either side added, and every
// URL of the shared version that neither side took away.
bool LostNothing(const store::ListContent& list, const store::ListContent& shared,
                 const store::ListContent ends[2]) {
    const auto textsOf = [](const store::ListContent& content) {
        QSet<QString> texts;
        for (const store::GroupContent& group : content) {
            for (const QString& url : group.urls)
                texts.insert(url);
        }
        return texts;
    };
    const QSet<QString> held = textsOf(list);
    const QSet<QString> before = textsOf(shared);
    const QSet<QString> one = textsOf(ends[0]);
    const QSet<QString> two = textsOf(ends[1]);
    for (const QString& url : one + two) {
        const bool kept = !before.contains(url) || (one.contains(url) && two.contains(url));
        if (kept && !held.contains(url))
            return false;
    }
    return true;
}

QString Shown(const store::ListContent& content) {
    QString text;
    for (const store::GroupContent& group : Sorted(content)) {
        text += u'[' + group.name + u':';
        for (const QString& url : group.urls)
            text += u' ' + url.section(u' ', 0, 0);
        text += QStringLiteral("] ");
    }
    return text;
}

// One edit as the user makes it in the bar, with texts that no other edit makes.
store::ListContent EditedAtRandom(store::ListContent content, const Chooser& choose,
                                  const QString& tag) {
    enum Kind { AddGroup, AddUrl, RenameUrl, DeleteUrl, RenameGroup, DeleteGroup, MoveUrl, Kinds };
    const QString url = tag + QStringLiteral(" http://") + tag + QStringLiteral(".example/");
    const int kind = content.empty() ? AddGroup : choose(Kinds);
    if (kind == AddGroup) {
        const auto at = static_cast<std::ptrdiff_t>(choose(static_cast<int>(content.size()) + 1));
        content.insert(content.begin() + at, {QStringLiteral("G") + tag, {url}});
        return content;
    }
    store::GroupContent& group = content[choose(static_cast<int>(content.size()))];
    auto& urls = group.urls;
    const int count = static_cast<int>(urls.size());
    if (kind == AddUrl || (count == 0 && kind != RenameGroup && kind != DeleteGroup)) {
        urls.insert(urls.begin() + choose(count + 1), url);
    } else if (kind == RenameUrl) {
        urls[choose(count)] = url;
    } else if (kind == DeleteUrl) {
        urls.erase(urls.begin() + choose(count));
    } else if (kind == RenameGroup) {
        group.name = QStringLiteral("G") + tag;
    } else if (kind == DeleteGroup && count <= 3) {
        content.erase(content.begin() + (&group - content.data()));
    } else if (count >= 2) {
        const int from = choose(count);
        std::swap(urls[from], urls[(from + 1) % count]);
    }
    return content;
}

store::ListContent FirstList() {
    store::ListContent content;
    for (int group = 1; group <= 8; ++group) {
        store::GroupContent added{QStringLiteral("Group%1").arg(group), {}};
        for (int url = 1; url <= 5; ++url)
            added.urls.push_back(
                QStringLiteral("U%1-%2 http://u%1-%2.example/").arg(group).arg(url));
        content.push_back(added);
    }
    return content;
}

QByteArray BytesOfContent(const store::ListContent& content) {
    store::BookmarkTree tree;
    store::ReplaceKeepingView(tree, content);
    return store::ListFileBytes(tree);
}

class Rounds {
public:
    Rounds(const QString& root, const Chooser& choose, Outcome outcome)
        : choose_(choose), outcome_(outcome), machines_{SimulatedMachine(Folder(root, "one")),
                                                        SimulatedMachine(Folder(root, "two"))},
          sync_(QFileInfo(machines_[0].ListPath()).path(),
                QFileInfo(machines_[1].ListPath()).path(), choose) {
        sync_.Seed(BytesOfContent(FirstList()));
        for (SimulatedMachine& machine : machines_)
            machine.Start();
    }

    std::optional<QString> Run(int round) {
        round_ = round;
        // Edits one at a time while the link is up: each reaches the other machine.
        for (int edits = choose_(3); edits > 0; --edits) {
            const int who = choose_(2);
            SimulatedMachine& machine = machines_[who];
            const store::ListContent edited = EditedAtRandom(machine.Content(), choose_, Tag());
            machine.Edit(edited);
            shared_ = ends_[0] = ends_[1] = edited;
            exact_ = true;
            if (const auto fault = Settle(Sorted(edited), "a joined edit"))
                return fault;
        }
        // Edits on both while the link is cut.
        const store::ListContent shared = machines_[0].Content();
        store::ListContent ends[2];
        for (int side = 0; side < 2; ++side) {
            for (int edits = choose_(4); edits > 0; --edits)
                machines_[side].Edit(EditedAtRandom(machines_[side].Content(), choose_, Tag()));
            ends[side] = machines_[side].Content();
        }
        const store::ListContent expected =
            Sorted(store::MergeThreeWays(shared, ends[0], ends[1]).content);
        shared_ = shared;
        ends_[0] = ends[0];
        ends_[1] = ends[1];
        // The programs may be closed before the link comes back, and started after it. Where
        // the machine whose write the sync tool set aside had no program running when the other
        // merged it, that machine's deletions of what the other added last, unknown to the other,
        // may come back: nothing is lost, and both lists end the same.
        const int closed = choose_(4);
        exact_ = closed == 0 && outcome_ == Outcome::WhatTheEditsMake;
        for (int side = 0; side < 2; ++side) {
            if (closed == 3 || closed == side + 1)
                machines_[side].Stop();
        }
        if (!Quiet(true))
            return Fault(QStringLiteral("the machines never settled with a program closed"));
        for (const int side : {choose_(2), -1}) {
            for (int one = 0; one < 2; ++one) {
                const int starting = side < 0 ? one : side;
                if (!machines_[starting].Running())
                    machines_[starting].Start();
            }
            if (!Quiet(true))
                return Fault(QStringLiteral("the machines never settled"));
        }
        return Settle(expected, "edits made apart");
    }

private:
    static QString Folder(const QString& root, const char* name) {
        const QString folder = root + u'/' + QString::fromLatin1(name);
        QDir().mkpath(folder);
        return folder + u'/' + ListName;
    }

    QString Tag() { return QStringLiteral("r%1e%2").arg(round_).arg(++edits_); }

    QString Fault(const QString& what) const {
        return QStringLiteral("round %1: %2").arg(round_).arg(what);
    }

    // Lets the sync tool and the programs run until nothing changes any more.
    bool Quiet(bool linked) {
        int unchanged = 0;
        for (int step = 0; step < MostSteps; ++step) {
            const auto before = State();
            const bool carried = linked && sync_.Step();
            for (SimulatedMachine& machine : machines_) {
                if (machine.Running())
                    machine.Follow();
            }
            RunEvents();
            unchanged = !carried && State() == before ? unchanged + 1 : 0;
            if (unchanged == 2)
                return true;
        }
        return false;
    }

    std::pair<QHash<QString, QByteArray>, QHash<QString, QByteArray>> State() const {
        return {FolderState(QFileInfo(machines_[0].ListPath()).path()),
                FolderState(QFileInfo(machines_[1].ListPath()).path())};
    }

    std::optional<QString> Settle(const store::ListContent& expected, const char* after) {
        bool quiet = Quiet(true);
        if (const auto [one, two] = State(); quiet && (one.size() > 1 || two.size() > 1)) {
            for (SimulatedMachine& machine : machines_)
                machine.EndGrace();
            quiet = Quiet(true);
        }
        if (!quiet)
            return Fault(QStringLiteral("the machines never settled after ") +
                         QString::fromLatin1(after));
        const auto [one, two] = State();
        if (one != two || one.size() != 1)
            return Fault(
                QStringLiteral("the folders differ after %1: %2 against %3")
                    .arg(QString::fromLatin1(after), one.keys().join(u','), two.keys().join(u',')));
        for (const SimulatedMachine& machine : machines_) {
            const bool holds =
                exact_ ? HoldsWhatTheEditsMake(machine.Content(), expected, shared_, ends_)
                       : LostNothing(machine.Content(), shared_, ends_);
            if (!holds)
                return Fault(
                    QStringLiteral("after %1 a machine holds\n  %2\nwhere the edits make\n  %3")
                        .arg(QString::fromLatin1(after), Shown(machine.Content()),
                             Shown(expected)));
        }
        return std::nullopt;
    }

    const Chooser& choose_;
    Outcome outcome_;
    SimulatedMachine machines_[2];
    SyncedFolders sync_;
    int round_ = 0;
    int edits_ = 0;
    store::ListContent shared_;
    store::ListContent ends_[2];
    bool exact_ = true;
};

} // namespace

SyncedFolders::SyncedFolders(QString first, QString second, Chooser choose)
    : folders_{std::move(first), std::move(second)}, choose_(std::move(choose)) {}

void SyncedFolders::Seed(const QByteArray& list) {
    for (int side = 0; side < 2; ++side)
        Put(side, ListName, list);
    synced_.insert(ListName, list);
}

void SyncedFolders::Put(int side, const QString& name,
                        const std::optional<QByteArray>& bytes) const {
    const QString path = QDir(folders_[side]).filePath(name);
    if (bytes)
        ReplaceFile(path, *bytes);
    else
        QFile::remove(path);
}

// The older change is set aside as a conflict copy on both sides, under the same name.
void SyncedFolders::Conflict(const QString& name, const QByteArray& first,
                             const QByteArray& second) {
    const int loser = choose_(2);
    const QByteArray& kept = loser == 0 ? second : first;
    const QByteArray& setAside = loser == 0 ? first : second;
    const QString copy =
        QFileInfo(name).completeBaseName() +
        QStringLiteral(".sync-conflict-20261214-%1-ABCDEFG.").arg(100000 + ++conflicts_) +
        QFileInfo(name).suffix();
    const QString loserFolder = folders_[loser];
    std::rename(QFile::encodeName(QDir(loserFolder).filePath(name)).constData(),
                QFile::encodeName(QDir(loserFolder).filePath(copy)).constData());
    Put(loser, name, kept);
    Put(1 - loser, copy, setAside);
    synced_.insert(name, kept);
    synced_.insert(copy, setAside);
}

// As Syncthing does, files that changed are carried first, and deletions only once nothing else
// is left to carry: a program may see the other machine's new list beside a conflict copy that
// that machine has moved out already.
bool SyncedFolders::Step() {
    QSet<QString> names(synced_.keyBegin(), synced_.keyEnd());
    for (const QString& folder : folders_) {
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            if (IsSynced(name))
                names.insert(name);
        }
    }
    QStringList ordered(names.begin(), names.end());
    ordered.sort();
    for (const bool deletions : {false, true}) {
        bool changed = false;
        for (const QString& name : ordered)
            changed = Carry(name, deletions) || changed;
        if (changed)
            return true;
    }
    return false;
}

bool SyncedFolders::Carry(const QString& name, bool deletions) {
    const std::optional<QByteArray> first = BytesOf(QDir(folders_[0]).filePath(name));
    const std::optional<QByteArray> second = BytesOf(QDir(folders_[1]).filePath(name));
    const std::optional<QByteArray> synced =
        synced_.contains(name) ? std::optional(synced_.value(name)) : std::nullopt;
    if (first == second) {
        if (first)
            synced_.insert(name, *first);
        else
            synced_.remove(name);
        return false;
    }
    const bool deleted = (!first && second == synced) || (!second && first == synced);
    if (deleted != deletions)
        return false;
    if (first == synced) {
        Put(0, name, second);
    } else if (second == synced || !second) {
        // A file changed on one side outlives its deletion on the other.
        Put(1, name, first);
    } else if (!first) {
        Put(0, name, second);
    } else {
        Conflict(name, *first, *second);
        return true;
    }
    const std::optional<QByteArray> now = BytesOf(QDir(folders_[0]).filePath(name));
    if (now)
        synced_.insert(name, *now);
    else
        synced_.remove(name);
    return true;
}

SimulatedMachine::SimulatedMachine(const QString& folder)
    : path_(folder), files_(std::make_unique<ProgramFolderOnly>()),
      clock_(std::make_unique<FakeClock>()) {}

SimulatedMachine::~SimulatedMachine() = default;

void SimulatedMachine::Start() {
    tree_ = std::make_unique<store::BookmarkTree>();
    keeper_ = std::make_unique<store::ListFileKeeper>(*tree_, *files_, *clock_);
    keeper_->SetSettleTime(0);
    keeper_->SetConflictCopyGrace(NeverMs);
    keeper_->Load(path_);
    RunEvents();
}

// The exit writes once more, as the window's does.
void SimulatedMachine::Stop() {
    RunEvents();
    keeper_->SaveBeforeExit();
    keeper_.reset();
    tree_.reset();
}

store::ListContent SimulatedMachine::Content() const {
    return tree_ ? store::ContentOfTree(*tree_) : store::ListContent();
}

void SimulatedMachine::Edit(const store::ListContent& content) {
    store::ReplaceKeepingView(*tree_, content);
    RunEvents();
}

void SimulatedMachine::Follow() {
    keeper_->FollowFile();
}

void SimulatedMachine::EndGrace() {
    if (keeper_)
        keeper_->SetConflictCopyGrace(0);
}

std::optional<QString> RunSyncRounds(const QString& root, const Chooser& choose, int rounds,
                                     Outcome outcome) {
    Rounds run(root, choose, outcome);
    for (int round = 1; round <= rounds; ++round) {
        if (const std::optional<QString> fault = run.Run(round))
            return fault;
    }
    return std::nullopt;
}

} // namespace support
