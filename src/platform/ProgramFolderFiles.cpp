#include "platform/ProgramFolderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace platform {
namespace {

// Asking the file system is the one sure test: modes, access lists and read-only mounts all
// have their say.
bool CanWriteInto(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tarnwick-probe-XXXXXX")));
    return probe.open();
}

} // namespace

QString PerUserProgramFolderFiles::UserStoreFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/tarnwick");
}

QString PerUserProgramFolderFiles::UserCopyOf(const QString& path) {
    return QDir(UserStoreFolder()).filePath(QFileInfo(path).fileName());
}

QString PerUserProgramFolderFiles::PathToRead(const QString& path) const {
    const QFileInfo userCopy(UserCopyOf(path));
    if (!userCopy.exists())
        return path;
    const QFileInfo original(path);
    if (!original.exists() || userCopy.lastModified() > original.lastModified())
        return userCopy.filePath();
    return path;
}

// A list file that is read-only in a writable folder can't be replaced either: its changes go
// to the user's store too, rather than being lost.
QString PerUserProgramFolderFiles::PathToWrite(const QString& path) const {
    const QFileInfo file(path);
    if (CanWriteInto(file.path()) && (!file.exists() || file.isWritable()))
        return path;
    QDir().mkpath(UserStoreFolder());
    return UserCopyOf(path);
}

} // namespace platform
