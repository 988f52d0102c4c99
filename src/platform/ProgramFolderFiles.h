#pragma once

#include <QString>

namespace platform {

// Where the program's own files in its folder are read and written. A program installed for
// all users can't write into its folder; the system then keeps such a file in a store of the
// user's own, as Windows does for programs that write into their folder.
class ProgramFolderFiles {
public:
    virtual ~ProgramFolderFiles() = default;
    virtual QString PathToRead(const QString& path) const = 0;
    virtual QString PathToWrite(const QString& path) const = 0;
};

// The store of the user's own is the folder "tarnwick" under $XDG_DATA_HOME, or under
// ~/.local/share when that is not set. Once the user has a copy there, that copy is the user's
// file, read and written there: a file that another account writes beside the program (an
// administrator's run with sudo, say) never takes its place. Until then the file beside the
// program is read, so that one put there for every user is each user's start, and it is written
// there while the program folder and the file can be written; otherwise the first write makes
// the user's copy.
class PerUserProgramFolderFiles final : public ProgramFolderFiles {
public:
    QString PathToRead(const QString& path) const override;
    QString PathToWrite(const QString& path) const override;
    // The file that keeps the user's list, where PathToWrite sends its writes; it does not make
    // the user's store.
    QString PathInUse(const QString& path) const;

    static QString UserStoreFolder();
    static QString UserCopyOf(const QString& path);
};

} // namespace platform
