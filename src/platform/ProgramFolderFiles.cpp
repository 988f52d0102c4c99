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

// A link counts even while its target is missing: the user put it there to keep the file
// elsewhere.
bool HasUserCopy(const QString& path) {
    const QFileInfo copy(PerUserProgramFolderFiles::UserCopyOf(path));
    return copy.exists() || copy.isSymLink();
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
    return HasUserCopy(path) ? UserCopyOf(path) : path;
}

QString PerUserProgramFolderFiles::PathToWrite(const QString& path) const {
    const QString inUse = PathInUse(path);
    if (inUse != path)
        QDir().mkpath(UserStoreFolder());
    return inUse;
}

// A list file that is read-only in a writable folder can't be replaced either: its changes go
// to the user's store too, rather than being lost.
QString PerUserProgramFolderFiles::PathInUse(const QString& path) const {
    if (HasUserCopy(path))
        return UserCopyOf(path);
    const QFileInfo file(path);
    if (CanWriteInto(file.path()) && (!file.exists() || file.isWritable()))
        return path;
    return UserCopyOf(path);
}

} // namespace platform
