#include "store/ListFileKeeper.h"

#include "platform/Clock.h"
#include "platform/ProgramFolderFiles.h"
#include "store/BookmarkTree.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace store {
namespace {

// Also a link that leads nowhere counts: a write through it would land somewhere else.
bool IsTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QString ChangedFilePath(const QString& path, const QDateTime& when) {
    const QFileInfo list(path);
    const QString stem = list.dir().filePath(list.completeBaseName() + QStringLiteral("-changed-") +
                                             when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString suffix = QStringLiteral(".") + list.suffix();
    QString candidate = stem + suffix;
    for (int number = 2; IsTaken(candidate); ++number)
        candidate = stem + u'-' + QString::number(number) + suffix;
    return candidate;
}

ListFileKeeper::ListFileKeeper(BookmarkTree& tree, const platform::ProgramFolderFiles& files,
                               const platform::Clock& clock, OpenToRead open)
    : tree_(tree), files_(files), clock_(clock), open_(std::move(open)) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(0);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { Save(); });
    // A command may change the tree in several steps; the one save comes after the last.
    const auto saveSoon = [this] { saveTimer_.start(); };
    connect(&tree_, &QAbstractItemModel::dataChanged, this, saveSoon);
    connect(&tree_, &QAbstractItemModel::rowsInserted, this, saveSoon);
    connect(&tree_, &QAbstractItemModel::rowsRemoved, this, saveSoon);
    connect(&tree_, &QAbstractItemModel::modelReset, this, saveSoon);
}

ListFileLoad ListFileKeeper::Load(const QString& path) {
    path_ = path;
    QByteArray bytes;
    const ListFileLoad load = LoadListFile(tree_, files_.PathToRead(path_), open_, &bytes);
    mayWrite_ = load != ListFileLoad::Unreadable;
    if (load == ListFileLoad::FromFile)
        known_ = bytes;
    // Filling the tree from the file changed nothing that the file does not hold.
    saveTimer_.stop();
    return load;
}

void ListFileKeeper::AllowWriting() {
    mayWrite_ = true;
    mayReplaceUnreadable_ = true;
    saveTimer_.start();
}

bool ListFileKeeper::Save() {
    saveTimer_.stop();
    if (!mayWrite_)
        return false;
    const QString path = files_.PathToWrite(path_);
    if (!KeepChangedFile(path))
        return false;
    const std::optional<QByteArray> written = WriteListFile(path, tree_);
    if (!written)
        return false;
    known_ = *written;
    return true;
}

bool ListFileKeeper::KeepChangedFile(const QString& path) const {
    if (!IsTaken(path))
        return true;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, open_);
    if (!bytes)
        return mayReplaceUnreadable_;
    if (known_ == *bytes)
        return true;
    return WriteWhole(ChangedFilePath(path, clock_.Now()), *bytes);
}

} // namespace store
