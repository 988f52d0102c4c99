// A bookmarks HTML file's bytes, read and placed in place of the tree as Restore does; then the
// tree written as a bookmarks file and read back, as a later Restore of that backup would.
#include "FuzzChecks.h"
#include "ReusedTree.h"
#include "store/BookmarkPlacement.h"
#include "store/BookmarkTree.h"
#include "store/BookmarksHtml.h"
#include "support/TreeInvariants.h"

#include <utility>
#include <vector>

namespace {

using store::BookmarkTree;
using Nodes = std::vector<std::pair<QString, QString>>;

Nodes NodesOf(const BookmarkTree& tree) {
    Nodes nodes;
    for (int index = 1; index <= tree.Count(); ++index)
        nodes.emplace_back(tree.Item(index)->Key(), tree.Item(index)->Text());
    return nodes;
}

// A list file ends its lines with CR LF: no text may hold a line break or another control
// character that could split or corrupt its line.
bool HoldsControlCharacters(const BookmarkTree& tree) {
    for (int index = 1; index <= tree.Count(); ++index) {
        for (const QChar c : tree.Item(index)->Text()) {
            if (c.category() == QChar::Other_Control)
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        store::BookmarksHtmlText(QByteArrayView(data, static_cast<qsizetype>(size)));
    const auto folders = store::ParseBookmarksHtml(text);
    if (!folders)
        return 0;
    static BookmarkTree madeOnce;
    static BookmarkTree restoredOnce;
    const fuzzing::TreeLoan treeLoan(madeOnce);
    const fuzzing::TreeLoan restoredLoan(restoredOnce);
    BookmarkTree& tree = *treeLoan;
    store::ReplaceWithFolders(tree, *folders);
    const QString broken = support::BrokenInvariant(tree);
    fuzzing::Require(broken.isEmpty(), qPrintable(broken));
    fuzzing::Require(!HoldsControlCharacters(tree), "no text holds a control character");

    const QByteArray written = store::BookmarksHtmlBytes(store::FoldersOfTree(tree));
    const auto reread = store::ParseBookmarksHtml(store::BookmarksHtmlText(written));
    fuzzing::Require(reread.has_value(), "a written file is a bookmarks file");
    BookmarkTree& restored = *restoredLoan;
    const store::Placement placement = store::ReplaceWithFolders(restored, *reread);
    fuzzing::Require(placement.leftOut == 0, "a written file places every bookmark");
    fuzzing::Require(NodesOf(restored) == NodesOf(tree), "a written file restores the same tree");
    return 0;
}
