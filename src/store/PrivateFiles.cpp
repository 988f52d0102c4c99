#include "store/PrivateFiles.h"

#include "store/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {
namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

bool MakePrivateFolder(const QString& path) {
    // Each folder that is made here is closed as it is made; folders that were there already
    // (the user's data folder itself) keep their rights.
    QStringList missing;
    for (QString folder = QFileInfo(path).absoluteFilePath(); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString& folder : missing) {
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            return false;
        QFile::setPermissions(folder, OwnerOnly | QFileDevice::ExeOwner);
    }
    return QFileInfo(path).isDir();
}

bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* error) {
    if (!WriteWholeFile(path, bytes, error))
        return false;
    QFile::setPermissions(path, OwnerOnly);
    return true;
}

} // namespace store
