#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <optional>
#include <vector>

namespace platform {
class Clock;
}

namespace store {

// The versions of one list file that the program replaced, kept out of the list's own folder
// (which a sync tool may carry to every machine) in the user's data folder: one folder per list
// file, each version a dated file in the list format that File, Restore reads. The versions of
// the last 30 days are kept, or the last 100 when those are more, but never more than 1,000
// files or 50 MB: the oldest go first. The folders and the files are the user's alone.
class ListBackups {
public:
    ListBackups(const QString& listPath, const platform::Clock& clock);

    QString Folder() const { return folder_; }
    // Keeps the bytes as a version; `why` ends the file's name. The kept file's path, or nothing
    // when it could not be written.
    std::optional<QString> Keep(const QByteArray& bytes, const QString& why) const;
    // Moves a file (a sync tool's conflict copy) in under its own name; false when it stays.
    bool MoveIn(const QString& path) const;

private:
    // A file of the folder and when it was made: the date and the number within its second that
    // the name of a kept version carries, or the modification time of a file moved in, numbered
    // 0.
    struct Version {
        QFileInfo file;
        QDateTime made;
        int number = 0;
    };

    bool MakeFolder() const;
    std::vector<Version> Versions() const;
    void Prune(const QString& justPutIn) const;

    QString folder_;
    QString stem_;
    const platform::Clock& clock_;
};

// The user's data folder of one list file, for what the program keeps about it: a name that
// tells the list apart from other lists of the same name.
QString ListDataFolder(const QString& kind, const QString& listPath);
// Makes the folder and those above it that are missing, each open to the user alone: what the
// program keeps about a list holds the user's addresses. False when it is not there after.
bool MakePrivateFolder(const QString& path);

} // namespace store
