// A list file's bytes, read and rebuilt into the tree as at start-up; then the tree renumbered,
// as after an edit, and saved and read back, as at exit and the next start.
#include "FuzzChecks.h"
#include "ReusedTree.h"
#include "TreeShape.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"
#include "support/TreeInvariants.h"

#include <utility>
#include <vector>

namespace {

using fuzzing::Nodes;
using fuzzing::NodesOf;
using store::BookmarkTree;

void RequireInvariants(const BookmarkTree& tree) {
    const QString broken = support::BrokenInvariant(tree);
    fuzzing::Require(broken.isEmpty(), qPrintable(broken));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static BookmarkTree madeOnce;
    static BookmarkTree rereadOnce;
    const fuzzing::TreeLoan treeLoan(madeOnce);
    const fuzzing::TreeLoan rereadLoan(rereadOnce);
    BookmarkTree& tree = *treeLoan;
    BookmarkTree& reread = *rereadLoan;
    store::RebuildTree(tree,
                       store::ListLinesOfBytes(QByteArrayView(data, static_cast<qsizetype>(size))));
    RequireInvariants(tree);
    const Nodes loaded = NodesOf(tree);

    store::RenumberTree(tree);
    RequireInvariants(tree);
    fuzzing::Require(NodesOf(tree) == loaded, "a renumbering keeps every key and text");

    store::RebuildTree(reread, store::ListLinesOfBytes(store::ListFileBytes(tree)));
    fuzzing::Require(NodesOf(reread) == NodesOf(tree), "a saved tree reads back the same");
    return 0;
}
