#pragma once

// List files that are no regular file of a list's size, which the program must refuse without
// reading them: the opening of a named pipe waits for a writer for ever, and a huge sparse file
// or /dev/zero would be read into memory until the memory runs out.

#include <QFile>
#include <QString>
#include <sys/stat.h>

#include <ostream>
#include <string>

namespace support {

struct UnreadableListFile {
    // Letters only, as a test's name takes it.
    const char* name;
    bool (*make)(const QString& path);
    // Why the program does not read it, in its own words.
    const char* reason;
};

inline void PrintTo(const UnreadableListFile& file, std::ostream* out) {
    *out << file.name;
}

inline bool MakeNamedPipe(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// 100 GB that take no room on the disk.
inline bool MakeHugeSparseFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(qint64(100) << 30);
}

inline bool MakeLinkToDevZero(const QString& path) {
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

inline const UnreadableListFile UnreadableListFiles[] = {
    {"NamedPipe", MakeNamedPipe, "it is not a regular file"},
    {"HugeSparseFile", MakeHugeSparseFile, "it is larger than 8 MB"},
    {"LinkToDevZero", MakeLinkToDevZero, "it is not a regular file"},
};

// All that a write, a replacement or a removal of the file would change: its kind and rights,
// its identity, size and time of change, and where it leads when it is a link.
inline std::string FileState(const QString& path) {
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "no file";
    return "mode " + std::to_string(status.st_mode) + ", inode " + std::to_string(status.st_ino) +
           ", " + std::to_string(status.st_size) + " bytes, changed at " +
           std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) +
           ", link to '" + QFile::symLinkTarget(path).toStdString() + "'";
}

} // namespace support
