#pragma once

#include "store/BookmarkTree.h"

namespace fuzzing {

// A bookmark tree takes longer to make than most inputs take to run (its selection model
// connects to it signal by signal), so a target makes its trees once and lends them to each
// input. The loan empties the tree when the input's run ends: what the run allocated is freed
// within it, as libFuzzer's leak check expects, and the next input starts from an empty tree.
class TreeLoan {
public:
    explicit TreeLoan(store::BookmarkTree& tree) : tree_(tree) {}
    ~TreeLoan() { tree_.Clear(); }
    TreeLoan(const TreeLoan&) = delete;
    TreeLoan& operator=(const TreeLoan&) = delete;

    store::BookmarkTree& operator*() const { return tree_; }

private:
    store::BookmarkTree& tree_;
};

} // namespace fuzzing
