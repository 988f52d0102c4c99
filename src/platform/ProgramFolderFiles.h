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
// ~/.local/share when that is not set. Writes go there while the program folder can't be
// written, or while the file there is read-only; reads take the newer of the two copies, so that a
// list saved in either place is the one found next time, also after the program folder became
// writable again.
class PerUserProgramFolderFiles final : public ProgramFolderFiles {
public:
    QString PathToRead(const QString& path) const override;
    QString PathToWrite(const QString& path) const override;

    static QString UserStoreFolder();
    static QString UserCopyOf(const QString& path);
};

} // namespace platform
