#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct sqlite3;

namespace support {

// A recovery.jsonlz4 of this JSON text, compressed as Firefox does: the "mozLz40\0" magic, the
// size as 32-bit little-endian, one LZ4 block.
QByteArray MozLz4(const QByteArray& json);

// A profile root with a profiles.ini that lists each added profile, relative to the root.
class FirefoxRoot {
public:
    explicit FirefoxRoot(QString root);
    // Creates the profile's folder and lists it; returns its path.
    QString AddProfile(const QString& name);
    const QString& Path() const { return root_; }

private:
    QString root_;
    QByteArray ini_;
    int count_ = 0;
};

void WriteSession(const QString& profileFolder, const QByteArray& json);
// The lock link of a browser whose process has this id.
void WriteLock(const QString& profileFolder, qint64 pid);
// An id that no process can have: the kernel hands out ids below pid_max.
qint64 DeadPid();

// A places.sqlite with the tables and columns of Firefox's schema that hold bookmarks, and its
// root folders. Like the running browser, it keeps the database open in write-ahead logging
// mode with an exclusive lock, and never checkpoints, so that what is added stays in the -wal.
class PlacesDatabase {
public:
    explicit PlacesDatabase(const QString& profileFolder);
    ~PlacesDatabase();

    static constexpr qint64 Menu = 2;
    static constexpr qint64 Toolbar = 3;
    static constexpr qint64 Tags = 4;
    static constexpr qint64 Unfiled = 5;
    static constexpr qint64 Mobile = 6;

    qint64 AddFolder(qint64 parent, const QString& title);
    void AddBookmark(qint64 parent, const QString& title, const QString& url);
    void AddSeparator(qint64 parent);
    // A tag is a folder under the tags root with an untitled bookmark of the address.
    void Tag(const QString& url, const QString& tag);
    void Execute(const QString& sql) const;

private:
    qint64 AddItem(int type, qint64 parent, const QString& title, const QString& url);

    sqlite3* database_ = nullptr;
};

} // namespace support
