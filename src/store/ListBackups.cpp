#include "store/ListBackups.h"

#include "platform/Clock.h"
#include "platform/ProgramFolderFiles.h"
#include "platform/ResolvedPath.h"
#include "store/WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace store {
namespace {

constexpr int KeptVersions = 100;
constexpr int KeptDays = 30;
// However recent, a list replaced many times a day, or a large one, must not fill the disk.
constexpr qsizetype MostVersions = 1000;
constexpr qint64 MostBytes = 50 * 1024 * 1024;

constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QString StampFormat = QStringLiteral("yyyyMMdd-HHmmss");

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

bool MakePrivateFolder(const QString& path) {
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    if (!MakePrivateFolder(folder.absolutePath()))
        return false;
    // Another run of the program may have made it meanwhile.
    return QDir().mkdir(path, OwnerOnlyFolder) || QFileInfo(path).isDir();
}

ListBackups::ListBackups(const QString& listPath, const platform::Clock& clock)
    : folder_(ListDataFolder(QStringLiteral("backups"), listPath)),
      stem_(QFileInfo(listPath).completeBaseName()), clock_(clock) {}

std::optional<QString> ListBackups::Keep(const QByteArray& bytes, const QString& why) const {
    if (!MakeFolder())
        return std::nullopt;
    const QString stamp = clock_.Now().toString(StampFormat);
    const QDateTime made = QDateTime::fromString(stamp, StampFormat);
    // The versions of one second are numbered in the order they are made, whatever their
    // reasons, so that their names keep that order.
    int number = 1;
    for (const Version& version : Versions()) {
        if (version.number > 0 && version.made == made)
            number = std::max(number, version.number + 1);
    }
    const auto pathOf = [&](int numberInSecond) {
        const QString numbered =
            numberInSecond > 1 ? u'-' + QString::number(numberInSecond) : QString();
        return QDir(folder_).filePath(stem_ + u'-' + stamp + u'-' + why + numbered +
                                      QStringLiteral(".dat"));
    };
    QString path = pathOf(number);
    while (IsTaken(path))
        path = pathOf(++number);
    if (!WriteOwnerOnlyFile(path, bytes))
        return std::nullopt;
    Prune(path);
    return path;
}

bool ListBackups::MoveIn(const QString& path) const {
    if (!MakeFolder())
        return false;
    const QFileInfo source(path);
    QString target = QDir(folder_).filePath(source.fileName());
    for (int number = 2; IsTaken(target); ++number)
        target = QDir(folder_).filePath(source.completeBaseName() + u'-' + QString::number(number) +
                                        u'.' + source.suffix());
    if (!QFile::rename(path, target))
        return false;
    // The copy came with the mode that the sync tool gave it.
    QFile::setPermissions(target, OwnerOnlyFile);
    Prune(target);
    return true;
}

// An earlier release made the list's folder with the umask's mode: it is closed as well, where
// the file system keeps modes.
bool ListBackups::MakeFolder() const {
    if (!MakePrivateFolder(folder_))
        return false;
    QFile::setPermissions(folder_, OwnerOnlyFolder);
    return true;
}

std::vector<ListBackups::Version> ListBackups::Versions() const {
    const QRegularExpression dated(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(stem_) +
        QStringLiteral(R"(-(\d{8}-\d{6})-.+?(?:-(\d+))?\.dat)")));
    std::vector<Version> versions;
    const QFileInfoList files = QDir(folder_).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch match = dated.match(file.fileName());
        const QDateTime made =
            match.hasMatch() ? QDateTime::fromString(match.captured(1), StampFormat) : QDateTime();
        if (made.isValid())
            versions.push_back({file, made, match.hasCaptured(2) ? match.captured(2).toInt() : 1});
        else
            versions.push_back({file, file.lastModified(), 0});
    }
    return versions;
}

// The oldest go first: those beyond the newest 100 that are older than 30 days, and all those
// beyond the caps. The version just put in stays whatever its size, for it may hold the only
// copy of the user's changes.
void ListBackups::Prune(const QString& justPutIn) const {
    std::vector<Version> versions = Versions();
    std::sort(versions.begin(), versions.end(), [](const Version& one, const Version& other) {
        return std::tie(one.made, one.number) > std::tie(other.made, other.number);
    });
    const QDateTime oldestRecent = clock_.Now().addDays(-KeptDays);
    qint64 bytes = 0;
    bool full = false;
    for (qsizetype index = 0; index < std::ssize(versions); ++index) {
        const Version& version = versions[index];
        bytes += version.file.size();
        full = full || index >= MostVersions || bytes > MostBytes;
        const bool kept = !full && (index < KeptVersions || version.made >= oldestRecent);
        if (!kept && version.file.filePath() != justPutIn)
            QFile::remove(version.file.filePath());
    }
}

} // namespace store
