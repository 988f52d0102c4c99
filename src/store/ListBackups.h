#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {
class Clock;
}

namespace store {

// The versions of one list file that the program replaced, kept out of the list's own folder
// (which a sync tool may carry to every machine) in the user's data folder: one folder per list
// file, each version a dated file in the list format that File, Restore reads. The versions of
// the last 30 days are kept, or the last 100 when those are more.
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
    void Prune() const;

    QString folder_;
    QString stem_;
    const platform::Clock& clock_;
};

// The user's data folder of one list file, for what the program keeps about it: a name that
// tells the list apart from other lists of the same name.
QString ListDataFolder(const QString& kind, const QString& listPath);

} // namespace store
