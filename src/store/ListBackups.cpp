#include "store/ListBackups.h"
#include "store/WholeFile.h"

#include "platform/Clock.h"
#include "platform/ProgramFolderFiles.h"
#include "platform/ResolvedPath.h"
#include "store/WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace store {
namespace {

constexpr int KeptVersions = 100;
constexpr int KeptDays = 30;

bool IsTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString ListDataFolder(const QString& kind, const QString& listPath) {
    const QByteArray digest = QCryptographicHash::hash(
        QFile::encodeName(platform::ResolvedPath(listPath)), QCryptographicHash::Sha256);
    return platform::PerUserProgramFolderFiles::UserStoreFolder() + u'/' + kind + u'/' +
           QFileInfo(listPath).completeBaseName() + u'-' +
           QString::fromLatin1(digest.toHex().left(12));
}

ListBackups::ListBackups(const QString& listPath, const platform::Clock& clock)
    : folder_(ListDataFolder(QStringLiteral("backups"), listPath)),
      stem_(QFileInfo(listPath).completeBaseName()), clock_(clock) {}

std::optional<QString> ListBackups::Keep(const QByteArray& bytes, const QString& why) const {
    if (!QDir().mkpath(folder_))
        return std::nullopt;
    const QString base = QDir(folder_).filePath(
        stem_ + u'-' + clock_.Now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'-' + why);
    QString path = base + QStringLiteral(".dat");
    for (int number = 2; IsTaken(path); ++number)
        path = base + u'-' + QString::number(number) + QStringLiteral(".dat");
    if (!WriteWholeFile(path, bytes))
        return std::nullopt;
    Prune();
    return path;
}

bool ListBackups::MoveIn(const QString& path) const {
    if (!QDir().mkpath(folder_))
        return false;
    const QFileInfo source(path);
    QString target = QDir(folder_).filePath(source.fileName());
    for (int number = 2; IsTaken(target); ++number)
        target = QDir(folder_).filePath(source.completeBaseName() + u'-' + QString::number(number) +
                                        u'.' + source.suffix());
    if (!QFile::rename(path, target))
        return false;
    Prune();
    return true;
}

void ListBackups::Prune() const {
    const QFileInfoList kept =
        QDir(folder_).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    const QDateTime oldest = clock_.Now().addDays(-KeptDays);
    for (qsizetype index = KeptVersions; index < kept.size(); ++index) {
        if (kept[index].lastModified() < oldest)
            QFile::remove(kept[index].filePath());
    }
}

} // namespace store
