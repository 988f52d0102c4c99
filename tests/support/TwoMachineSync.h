#pragma once

#include "store/ListContent.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace store {
class BookmarkTree;
class ListFileKeeper;
} // namespace store

namespace support {

class FakeClock;
class ProgramFolderOnly;

// Picks one of `count` possibilities: a seeded generator in the tests, the fuzzer's bytes in the
// fuzz target.
using Chooser = std::function<int(int count)>;

// A sync tool between the list folders of two machines, as Syncthing carries them: a file
// changed on one side replaces the other side's by a rename; a file changed on both sides keeps
// one version as the file on both, and the other as a conflict copy beside it on both.
class SyncedFolders {
public:
    SyncedFolders(QString first, QString second, Chooser choose);

    // Starts both sides from the same version of the list.
    void Seed(const QByteArray& list);
    // Carries every change across once; true when anything changed.
    bool Step();

private:
    // Carries one file's change across, a deletion only when `deletions` says so; true when it
    // did.
    bool Carry(const QString& name, bool deletions);
    void Put(int side, const QString& name, const std::optional<QByteArray>& bytes) const;
    void Conflict(const QString& name, const QByteArray& first, const QByteArray& second);

    QString folders_[2];
    Chooser choose_;
    QHash<QString, QByteArray> synced_;
    int conflicts_ = 0;
};

// One machine: its list in its own folder, and its program, running or not, with the tree and
// the keeper that the bar has. Its records and backups go to the user's data folder, where the
// list's path tells them apart from the other machine's.
class SimulatedMachine {
public:
    explicit SimulatedMachine(const QString& folder);
    ~SimulatedMachine();

    void Start();
    void Stop();
    bool Running() const { return keeper_ != nullptr; }
    store::ListContent Content() const;
    // The user's edit in the bar, saved as the bar saves it.
    void Edit(const store::ListContent& content);
    void Follow();
    // Lets the time pass in which a conflict copy is left to the other machine's program.
    void EndGrace();
    QString ListPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<ProgramFolderOnly> files_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<store::BookmarkTree> tree_;
    std::unique_ptr<store::ListFileKeeper> keeper_;
};

// What each round must end in, beside the same list on both machines and no conflict copy left:
// what the edits make (the merge of both sides' edits against the version that they shared when
// the link was cut), or at least every URL that the edits kept.
enum class Outcome { WhatTheEditsMake, NothingLost };

// Rounds of edits on two machines that share their list through the sync tool: edits one at a
// time while they are joined, then edits on both while the link is cut, the programs sometimes
// closed meanwhile, then the link back. What went wrong, or nothing.
std::optional<QString> RunSyncRounds(const QString& root, const Chooser& choose, int rounds,
                                     Outcome outcome);

} // namespace support
