#pragma once

#include "store/BookmarkNode.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

namespace store {

// The tree's nodes by their bookmarks' identities, in one table of open addressing: a full list
// fills it with one allocation, where a hash of nodes would allocate step by step. A node is
// found under the identity that it holds, so a node's identity changes only while it is out of
// the table.
class IdIndex {
public:
    BookmarkNode* Find(BookmarkId id) const {
        if (slots_.empty())
            return nullptr;
        std::size_t at = Home(id);
        while (slots_[at] != nullptr && slots_[at]->Id() != id)
            at = Next(at);
        return slots_[at];
    }

    // Takes the node in, in place of one with the same identity.
    void Insert(BookmarkNode* node) {
        if ((count_ + 1) * 2 > slots_.size())
            Grow(count_ + 1);
        std::size_t at = Home(node->Id());
        while (slots_[at] != nullptr && slots_[at]->Id() != node->Id())
            at = Next(at);
        if (slots_[at] == nullptr)
            ++count_;
        slots_[at] = node;
    }

    void Remove(BookmarkId id) {
        if (slots_.empty())
            return;
        std::size_t gap = Home(id);
        while (slots_[gap] != nullptr && slots_[gap]->Id() != id)
            gap = Next(gap);
        if (slots_[gap] == nullptr)
            return;
        --count_;
        // The entries after the gap that may stand in it move back, so that every lookup still
        // meets its entry before an empty slot.
        for (std::size_t next = Next(gap); slots_[next] != nullptr; next = Next(next)) {
            const std::size_t home = Home(slots_[next]->Id());
            const bool movable =
                gap <= next ? (home <= gap || home > next) : (home <= gap && home > next);
            if (movable) {
                slots_[gap] = slots_[next];
                gap = next;
            }
        }
        slots_[gap] = nullptr;
    }

    // Room for `count` entries without growing.
    void Reserve(std::size_t count) {
        if (count * 2 > slots_.size())
            Grow(count);
    }

    // Empties the table and keeps its room.
    void Clear() {
        if (count_ == 0)
            return;
        std::fill(slots_.begin(), slots_.end(), nullptr);
        count_ = 0;
    }

private:
    std::size_t Home(BookmarkId id) const {
        // Fibonacci hashing spreads the consecutive identities that the tree gives out.
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    std::size_t Next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }

    void Grow(std::size_t count) {
        const std::size_t size = std::bit_ceil(std::max<std::size_t>(count * 2, 16));
        std::vector<BookmarkNode*> old(size, nullptr);
        old.swap(slots_);
        shift_ = 64 - std::countr_zero(size);
        count_ = 0;
        for (BookmarkNode* node : old) {
            if (node != nullptr)
                Insert(node);
        }
    }

    std::vector<BookmarkNode*> slots_;
    std::size_t count_ = 0;
    int shift_ = 64;
};

} // namespace store
