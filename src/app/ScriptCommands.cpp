#include "app/ScriptCommands.h"

#include "platform/ProgramFolderFiles.h"
#include "store/BookmarkPlacement.h"
#include "store/BookmarkTree.h"
#include "store/BookmarksHtml.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"

#include <QTextStream>

namespace app {
namespace {

bool IsListFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive);
}

// The file's own word for what went wrong, put after a message's "can't be read" or "can't be
// written"; nothing where there is none, as for a file that reads but holds no bookmarks.
QString Reason(const QString& error) {
    return error.isEmpty() ? QString() : QStringLiteral(": ") + error;
}

// Loads the list as the window does at start; false, with the reason said, when the list file
// is there but can't be read.
bool LoadList(store::BookmarkTree& tree, const ListLocation& list, QTextStream& err) {
    // The example list of a first start must not take the place of a list that is on its way.
    if (const QString why = store::WhyNotThereYet(list.read); !why.isEmpty()) {
        err << QStringLiteral("tarnwick: the list %1 is not there yet (%2); nothing was changed.\n")
                   .arg(list.read, why);
        return false;
    }
    store::ListFileRead read;
    const store::ListFileLoad load = store::LoadListFile(tree, list.read, store::OpenFile, &read);
    if (load == store::ListFileLoad::FromFile || load == store::ListFileLoad::DefaultList)
        return true;
    err << QStringLiteral("tarnwick: the list %1 can't be read%2; nothing was changed.\n")
               .arg(list.read, Reason(read.error));
    return false;
}

std::optional<std::vector<store::BookmarkFolder>> ReadFolders(const QString& file, QString& error) {
    if (!IsListFileName(file))
        return store::ReadBookmarksHtml(file, &error);
    const std::optional<QStringList> lines = store::ReadListLines(file, &error);
    if (!lines)
        return std::nullopt;
    store::BookmarkTree tree;
    store::RebuildTree(tree, *lines);
    return store::FoldersOfTree(tree);
}

} // namespace

ListLocation ListLocationFor(const QString& listFile, const platform::ProgramFolderFiles& files,
                             const QString& programFolder) {
    if (!listFile.isEmpty())
        return {listFile, listFile};
    const QString own = store::ListFilePath(programFolder + u'/');
    return {files.PathToRead(own), files.PathToWrite(own)};
}

int ExportList(const ListLocation& list, const QString& file, QTextStream& out, QTextStream& err) {
    store::BookmarkTree tree;
    if (!LoadList(tree, list, err))
        return 1;
    QString error;
    const bool written = IsListFileName(file)
                             ? store::WriteListFile(file, tree, &error).has_value()
                             : store::WriteBookmarksHtml(file, store::FoldersOfTree(tree), &error);
    if (!written) {
        err << QStringLiteral("tarnwick: %1 can't be written%2; nothing was exported.\n")
                   .arg(file, Reason(error));
        return 1;
    }
    const int groups = tree.rowCount();
    out << QStringLiteral("Exported %1 URLs in %2 groups to %3.\n")
               .arg(tree.Count() - groups)
               .arg(groups)
               .arg(file);
    return 0;
}

int ImportIntoList(const ListLocation& list, const QString& file, QTextStream& out,
                   QTextStream& err) {
    store::BookmarkTree tree;
    if (!LoadList(tree, list, err))
        return 1;
    QString error;
    const auto folders = ReadFolders(file, error);
    if (!folders) {
        err << QStringLiteral("tarnwick: %1 can't be read as a bookmarks HTML file%2; the list is "
                              "unchanged.\n")
                   .arg(file, Reason(error));
        return 1;
    }
    const store::Placement placement = store::MergeFolders(tree, *folders);
    const bool changed = placement.urlsAdded > 0 || placement.groupsAdded > 0;
    if (changed && !store::WriteListFile(list.write, tree, &error)) {
        err << QStringLiteral("tarnwick: the list %1 can't be written%2; it is unchanged.\n")
                   .arg(list.write, Reason(error));
        return 1;
    }
    out << QStringLiteral("Imported %1 URLs and %2 new groups into %3 (%4 already there).\n")
               .arg(placement.urlsAdded)
               .arg(placement.groupsAdded)
               .arg(list.write)
               .arg(placement.alreadyThere);
    if (placement.leftOut > 0) {
        err << QStringLiteral("tarnwick: %1 bookmarks left out: the list has room for 99 groups of "
                              "99 URLs, and a URL can't hold a line break.\n")
                   .arg(placement.leftOut);
    }
    return 0;
}

} // namespace app
