#pragma once

#include "store/ListFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace platform {
class Clock;
class ProgramFolderFiles;
} // namespace platform

namespace store {

class BookmarkTree;

// Keeps the list file in step with the tree. Every change of the tree is written soon after it
// is made, once the command that made it has returned to the event loop, so that a crash or a
// killed session loses nothing that was done before it; the exit writes once more. A list file
// that could not be read is never written over, and a list file that someone else changed since
// it was last read or written is kept beside it before it is replaced.
class ListFileKeeper final : public QObject {
public:
    ListFileKeeper(BookmarkTree& tree, const platform::ProgramFolderFiles& files,
                   const platform::Clock& clock, OpenToRead open = OpenFile);

    // Fills the empty tree from the list file at `path`, the one in the program folder.
    ListFileLoad Load(const QString& path);
    // The user restored a list in place of the tree: it may take the place of a list file that
    // can't be read, which no save replaces otherwise.
    void AllowWriting();
    // Writes the tree now; false when the file was left as it is.
    bool Save();

private:
    // Keeps a copy of the file at `path` when it is not what this program last read or wrote
    // there; false when the file must not be replaced: it can't be read, or not kept.
    bool KeepChangedFile(const QString& path) const;

    BookmarkTree& tree_;
    const platform::ProgramFolderFiles& files_;
    const platform::Clock& clock_;
    OpenToRead open_;
    QTimer saveTimer_;
    QString path_;
    bool mayWrite_ = false;
    bool mayReplaceUnreadable_ = false;
    // The bytes last read from or written to the list file; nothing while no list file was
    // there. They are kept whole, not as a digest: a comparison costs less than hashing them at
    // every load and save, and they take less than half a megabyte at the list's limit.
    std::optional<QByteArray> known_;
};

// The name under which a list file that someone else changed is kept, beside it: the list
// file's name, "-changed-", the date and time of the keeping, and a number when that name is
// taken.
QString ChangedFilePath(const QString& path, const QDateTime& when);

} // namespace store
