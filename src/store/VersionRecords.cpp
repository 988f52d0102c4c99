#include "store/VersionRecords.h"

#include "store/ListBackups.h"
#include "store/ListFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace store {
namespace {

// A conflict is found within minutes or days; the last versions are enough to find its base.
// They are kept in the order they came: a file's time tells no order within its second.
constexpr int KeptWrites = 100;
const QString IndexName = QStringLiteral("writes");
const QByteArray NoVersion = QByteArrayLiteral("-");
const QByteArray Written = QByteArrayLiteral("written");
const QByteArray TakenIn = QByteArrayLiteral("taken-in");

QByteArray NameOf(const QByteArray& version) {
    return QCryptographicHash::hash(version, QCryptographicHash::Sha256).toHex();
}

QByteArray NameOf(const std::optional<QByteArray>& version) {
    return version ? NameOf(*version) : NoVersion;
}

// Written beside and renamed over the record, readable by the user alone, without waiting for the
// disk: a record lost in a crash only makes a later merge's base older, never wrong, and every
// follow and save of the list writes one.
bool WriteRecordFile(const QString& path, const QByteArray& bytes) {
    const QString written = path + QStringLiteral(".new");
    QFile file(written);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.close();
    return std::rename(QFile::encodeName(written).constData(),
                       QFile::encodeName(path).constData()) == 0;
}

} // namespace

VersionRecords::VersionRecords(const QString& listPath)
    : folder_(ListDataFolder(QStringLiteral("versions"), listPath)) {}

std::vector<VersionRecords::IndexLine> VersionRecords::ReadIndex() const {
    std::vector<IndexLine> lines;
    const std::optional<QByteArray> index = ReadFileBytes(QDir(folder_).filePath(IndexName));
    if (!index)
        return lines;
    for (const QByteArray& line : index->split('\n')) {
        const QList<QByteArray> names = line.split(' ');
        if (names.size() == 4)
            lines.push_back({names[0], names[1], names[2], names[3]});
    }
    return lines;
}

void VersionRecords::WriteIndex(const std::vector<IndexLine>& lines) const {
    QByteArray index;
    for (const IndexLine& line : lines)
        index += line.kind + ' ' + line.version + ' ' + line.previous + ' ' + line.shared + '\n';
    WriteRecordFile(QDir(folder_).filePath(IndexName), index);
}

std::optional<QByteArray> VersionRecords::VersionNamed(const QByteArray& name) const {
    if (name == NoVersion)
        return std::nullopt;
    return ReadFileBytes(QDir(folder_).filePath(QString::fromLatin1(name) + u".dat"));
}

bool VersionRecords::KeepVersion(const QByteArray& name, const QByteArray& bytes) const {
    const QString path = QDir(folder_).filePath(QString::fromLatin1(name) + u".dat");
    return QFile::exists(path) || WriteRecordFile(path, bytes);
}

void VersionRecords::RememberWrite(const QByteArray& written,
                                   const std::optional<QByteArray>& previous,
                                   const std::optional<QByteArray>& shared) const {
    Remember({Written, NameOf(written), NameOf(previous), NameOf(shared)}, written, previous,
             shared);
}

void VersionRecords::RememberIntake(const QByteArray& version,
                                    const std::optional<QByteArray>& previous) const {
    Remember({TakenIn, NameOf(version), NameOf(previous), NoVersion}, version, previous,
             std::nullopt);
}

void VersionRecords::Remember(const IndexLine& added, const QByteArray& version,
                              const std::optional<QByteArray>& previous,
                              const std::optional<QByteArray>& shared) const {
    if (!MakePrivateFolder(folder_))
        return;
    if (!KeepVersion(added.version, version) ||
        (previous && !KeepVersion(added.previous, *previous)) ||
        (shared && !KeepVersion(added.shared, *shared)))
        return;
    // A version held again gets a record of its own: the older one still leads back from the
    // first time.
    std::vector<IndexLine> lines = ReadIndex();
    lines.push_back(added);
    if (lines.size() > KeptWrites)
        lines.erase(lines.begin(), lines.end() - KeptWrites);
    WriteIndex(lines);

    // The versions that no kept record names go, and so do the records of the program's earlier
    // form (a version's parent in a file of its own), which the index has taken the place of.
    QSet<QString> named;
    for (const IndexLine& line : lines) {
        for (const QByteArray& name : {line.version, line.previous, line.shared})
            named.insert(QString::fromLatin1(name) + u".dat");
    }
    const QDir folder(folder_);
    for (const QString& file :
         folder.entryList({QStringLiteral("*.dat"), QStringLiteral("*.parent")}, QDir::Files)) {
        if (!named.contains(file))
            QFile::remove(folder.filePath(file));
    }
}

std::optional<VersionRecords::IndexLine> VersionRecords::LineOf(const QByteArray& version) const {
    const QByteArray name = NameOf(version);
    const std::vector<IndexLine> lines = ReadIndex();
    const auto line = std::find_if(lines.rbegin(), lines.rend(),
                                   [&](const IndexLine& one) { return one.version == name; });
    if (line == lines.rend())
        return std::nullopt;
    return *line;
}

std::optional<WriteRecord> VersionRecords::WriteOf(const QByteArray& version) const {
    if (const std::optional<IndexLine> line = LineOf(version)) {
        if (line->kind != Written)
            return std::nullopt;
        return WriteRecord{VersionNamed(line->previous), VersionNamed(line->shared)};
    }
    // A record of the program's earlier form: the version that the write was based on.
    const std::optional<QByteArray> parent =
        ReadFileBytes(QDir(folder_).filePath(QString::fromLatin1(NameOf(version)) + u".parent"));
    if (!parent)
        return std::nullopt;
    return WriteRecord{parent, parent};
}

bool VersionRecords::IsLastWrite(const QByteArray& version) const {
    const std::vector<IndexLine> lines = ReadIndex();
    const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                   [](const IndexLine& line) { return line.kind == Written; });
    return last != lines.rend() && last->version == NameOf(version);
}

std::optional<QByteArray> VersionRecords::PreviousOf(const QByteArray& version) const {
    if (const std::optional<IndexLine> line = LineOf(version))
        return VersionNamed(line->previous);
    if (const std::optional<WriteRecord> record = WriteOf(version))
        return record->previous;
    return std::nullopt;
}

std::vector<QByteArray> VersionRecords::WayBack(const QByteArray& tip, int most) const {
    const std::vector<IndexLine> lines = ReadIndex();
    std::vector<QByteArray> way{tip};
    auto newer = lines.rbegin();
    while (static_cast<int>(way.size()) < most) {
        const QByteArray name = NameOf(way.back());
        const auto line = std::find_if(newer, lines.rend(),
                                       [&](const IndexLine& one) { return one.version == name; });
        std::optional<QByteArray> previous;
        if (line != lines.rend()) {
            previous = VersionNamed(line->previous);
            newer = std::next(line);
        } else {
            // A record of the program's earlier form names each version's parent once.
            previous = PreviousOf(way.back());
            if (previous && std::find(way.begin(), way.end(), *previous) != way.end())
                break;
        }
        if (!previous)
            break;
        way.push_back(*previous);
    }
    return way;
}

} // namespace store
