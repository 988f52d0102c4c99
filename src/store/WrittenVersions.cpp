#include "store/WrittenVersions.h"

#include "store/ListBackups.h"
#include "store/WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace store {
namespace {

// A conflict is found within minutes or days; the last writes are enough to find its base.
constexpr int KeptWrites = 50;

} // namespace

WrittenVersions::WrittenVersions(const QString& listPath)
    : folder_(ListDataFolder(QStringLiteral("versions"), listPath)) {}

QString WrittenVersions::PathOf(const QByteArray& version) const {
    const QByteArray digest = QCryptographicHash::hash(version, QCryptographicHash::Sha256);
    return QDir(folder_).filePath(QString::fromLatin1(digest.toHex()) + QStringLiteral(".parent"));
}

void WrittenVersions::Remember(const QByteArray& written, const QByteArray& parent) const {
    if (!QDir().mkpath(folder_))
        return;
    if (WriteWholeFile(PathOf(written), parent))
        Prune();
}

std::optional<QByteArray> WrittenVersions::ParentOf(const QByteArray& version) const {
    QFile file(PathOf(version));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void WrittenVersions::Prune() const {
    const QFileInfoList kept =
        QDir(folder_).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    for (qsizetype index = KeptWrites; index < kept.size(); ++index)
        QFile::remove(kept[index].filePath());
}

} // namespace store
