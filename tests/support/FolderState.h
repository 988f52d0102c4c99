#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace support {

// A file as it stands: its bytes (a link's target) and its modification time.
struct FileState {
    QByteArray bytes;
    long long modifiedNs = 0;

    bool operator==(const FileState&) const = default;
};

// Every file below the folder, hidden ones too, with its state: a reading that changed nothing
// leaves it equal.
std::map<QString, FileState> FolderState(const QString& folder);

} // namespace support
