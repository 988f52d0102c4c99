#pragma once

#include <QString>

#include <functional>

namespace platform {
class Clock;
} // namespace platform

namespace store {

class BookmarkTree;
class ListFileKeeper;

// What became of keeping the list in another folder.
struct ListMove {
    // The list file in use from now on; empty where nothing changed.
    QString listFile;
    // Why nothing changed, in words for the user.
    QString problem;
    // The folder held a list already (another machine's, say), merged with this one.
    bool merged = false;
    // What the merge found no place for in a full list or group, kept in the backups.
    int leftOut = 0;
};

// Takes the claim on a list file, which only one program may keep: false, with the reason,
// where another program keeps it.
using ClaimListFile = std::function<bool(const QString& listFile, QString* problem)>;

// Keeps the list in `folder` from now on, as its `AddressList.dat`. Where the folder holds one
// already, the two are merged with nothing lost: every group and URL of both, the same ones
// once. The file that the list leaves and the one that the merge replaces are kept in the
// backups folder first, and `list=` in the settings file names the new file for every start.
// Anything that fails (the folder, its list, the claim, the settings file, the write) changes
// nothing and is said in `problem`.
ListMove KeepListIn(const QString& folder, ListFileKeeper& keeper, const BookmarkTree& tree,
                    const QString& settingsFile, const platform::Clock& clock,
                    const ClaimListFile& claim);

} // namespace store
