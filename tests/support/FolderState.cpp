#include "support/FolderState.h"

#include "support/ListFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace support {

std::map<QString, FileState> FolderState(const QString& folder) {
    std::map<QString, FileState> files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        files[path] = {QFileInfo(path).isSymLink() ? QFile::symLinkTarget(path).toUtf8()
                                                   : ReadBytes(path),
                       status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
    }
    return files;
}

} // namespace support
