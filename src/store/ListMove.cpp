#include "store/ListMove.h"

#include "store/BookmarkTree.h"
#include "store/ListBackups.h"
#include "store/ListContent.h"
#include "store/ListFile.h"
#include "store/ListFileKeeper.h"
#include "store/ListReload.h"
#include "store/ListSetting.h"
#include "store/ThreeWayMerge.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace store {
namespace {

ListMove Refused(const QString& problem) {
    return {{}, problem, false, 0};
}

// Whether two paths lead to the same file, links resolved.
bool SameFile(const QString& one, const QString& other) {
    const QString canonical = QFileInfo(one).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}

} // namespace

ListMove KeepListIn(const QString& folder, ListFileKeeper& keeper, const BookmarkTree& tree,
                    const QString& settingsFile, const platform::Clock& clock,
                    const ClaimListFile& claim) {
    const QString target = QDir(folder).absoluteFilePath(ListFileName);
    const QString current = keeper.ListPath();
    if (!QFileInfo(folder).isDir())
        return Refused(QStringLiteral("%1 is not a folder").arg(folder));

    QString error;
    // The list lives there already: only the setting was missing.
    if (SameFile(target, current)) {
        if (!WriteListSetting(settingsFile, target, &error))
            return Refused(QStringLiteral("%1 can't be written: %2").arg(settingsFile, error));
        return {target, {}, false, 0};
    }

    // The list that the folder holds already, read as every list from outside is.
    std::optional<QByteArray> theirs;
    const QFileInfo there(target);
    if (there.exists() || there.isSymLink()) {
        theirs = ReadFileBytes(target, OpenFile, &error);
        if (!theirs)
            return Refused(QStringLiteral("%1 can't be read: %2").arg(target, error));
        switch (KindOfListBytes(*theirs)) {
        case ListBytesKind::NotAList:
            return Refused(QStringLiteral("%1 is not a list").arg(target));
        case ListBytesKind::Empty:
            theirs.reset();
            break;
        case ListBytesKind::List:
            break;
        }
    }

    QString problem;
    if (!claim(target, &problem))
        return Refused(problem);
    QString ignored;
    const QString oldSetting = ReadListSetting(settingsFile).path;
    if (!WriteListSetting(settingsFile, target, &error)) {
        claim(current, &ignored);
        return Refused(QStringLiteral("%1 can't be written: %2").arg(settingsFile, error));
    }

    // The base of the merge is the empty list: whatever either list holds is kept.
    const ListContent ours = ContentOfTree(tree);
    const MergedList merged =
        theirs ? MergeThreeWays({}, ours, ContentOfListBytes(*theirs)) : MergedList{ours, 0};
    BookmarkTree written;
    ReplaceKeepingView(written, merged.content);
    if (theirs)
        ListBackups(target, clock).Keep(*theirs, QStringLiteral("merged"));
    if (const std::optional<QByteArray> left = ReadFileBytes(current, OpenFile))
        ListBackups(current, clock).Keep(*left, QStringLiteral("moved"));
    if (!WriteListFile(target, written, &error)) {
        WriteListSetting(settingsFile, oldSetting, &ignored);
        claim(current, &ignored);
        return Refused(QStringLiteral("%1 can't be written: %2").arg(target, error));
    }
    keeper.MoveTo(target);
    return {target, {}, theirs.has_value(), merged.leftOut};
}

} // namespace store
