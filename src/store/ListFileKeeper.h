#pragma once

#include "store/ListContent.h"
#include "store/ListFile.h"
#include "store/ListFileWatch.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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

// Keeps the list file and the tree in step, in both directions. Every change of the tree is
// written soon after it is made, once the command that made it has returned to the event loop,
// so that a crash or a killed session loses nothing; the exit writes once more. The file may
// change under the program too (a sync tool, another machine, a hand edit): the keeper follows
// it, and where both the tree and the file changed since the last version they shared, it
// merges the two three ways against that version. Sync tools' conflict copies beside the list
// are merged in and moved out of the list's folder. A version that the program replaces and
// that holds something the new one lacks is kept in the backups folder first. A list file that
// could not be read at start-up is never written over; a list that is not there yet (its folder
// is missing, or it is a link to nothing) is waited for, and the edits made meanwhile are
// merged into it when it comes.
class ListFileKeeper final : public QObject {
    Q_OBJECT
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
    // True while the tree holds something that is not in the list file.
    bool HasUnsavedChanges() const;
    // Writes the tree to a dated file of the backups folder, for an exit that can't ask where
    // to save what could not be saved; the file's path, or nothing.
    std::optional<QString> Rescue();
    // Follows the file now, as a change of it does; tests and a session's resume use it.
    void FollowFile();

    // What the caption says about the list: empty while it is in step with its file.
    QString Status() const;
    // The file that the list is kept in.
    QString ListPath() const;
    QString BackupsFolder() const;
    // How long a conflict copy of this machine's own write is left to the other machines before
    // this one merges it and moves it out; 30 seconds unless a test says otherwise.
    void SetConflictCopyGrace(int milliseconds);

signals:
    void StatusChanged();
    // Something that the user should read on the error stream, as one line.
    void Reported(const QString& line);

private:
    enum class State { InStep, Unreadable, Waiting };

    void WatchAgain();
    void Follow();
    void TakeInConflictCopies();
    // Puts a new outside version in the tree, merged with the tree's own changes; false when the
    // bytes are no whole list yet.
    bool TakeIn(const QByteArray& bytes, const ListContent& base);
    // Takes the bytes as the last version that came from outside.
    void TakeInOutsideVersion(const QByteArray& bytes);
    // The version that the last one from outside is based on, as far as this machine wrote it.
    const QByteArray& SharedVersion();
    // Puts the content in the tree in place of its current content, keeping the tree's version
    // first when it holds something that the new one lacks.
    void Replace(const ListContent& current, const ListContent& content, const QString& why);
    bool Write();
    void SetFailure(const QString& failure);
    void SetLeftOut(int leftOut, const QByteArray& bytes);
    void StatusMayHaveChanged();
    void Report(const QString& line);

    BookmarkTree& tree_;
    const platform::ProgramFolderFiles& files_;
    const platform::Clock& clock_;
    OpenToRead open_;
    QTimer saveTimer_;
    QTimer retryTimer_;
    QTimer graceTimer_;
    ListFileWatch watch_;
    QString path_;
    State state_ = State::InStep;
    bool mayReplaceUnreadable_ = false;
    // The bytes last read from or written to the list file, and their content: the version that
    // the tree and the file last shared. Nothing while no list file was there.
    std::optional<QByteArray> known_;
    ListContent base_;
    // The last version that came from outside, and the version that it shares with the other
    // machines: what this machine's writes are based on, and so the base of a merge with a
    // version that another machine based on it too. The shared version is looked up at the first
    // write that needs it: the look-up hashes the whole file, which would hold up the start.
    std::optional<QByteArray> fromOutside_;
    std::optional<QByteArray> shared_;
    // When the conflict copies of this machine's own writes were first seen.
    QHash<QString, QDateTime> firstSeen_;
    int conflictCopyGraceMs_ = 30000;
    // A file that did not end with a line end at the last look: it may be half written. The
    // same bytes at a later look are taken as they are.
    std::optional<QByteArray> unfinished_;
    QString failure_;
    int leftOut_ = 0;
    std::optional<QByteArray> leftOutBytes_;
    QString lastStatus_;
};

} // namespace store
