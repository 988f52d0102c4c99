#pragma once

#include "store/BookmarkTree.h"
#include "store/Keys.h"

// A tree at the key scheme's limit, 99 groups of 99 URLs; `variant` changes every text, so
// that two such trees give files of different bytes.
inline void FillFullList(store::BookmarkTree& tree, int variant) {
    for (int group = 1; group <= store::MaxNumber; ++group)
        tree.AddRoot(store::GroupKey(group), QStringLiteral("Group%1v%2").arg(group).arg(variant));
    for (int group = 1; group <= store::MaxNumber; ++group) {
        for (int url = 1; url <= store::MaxNumber; ++url)
            tree.AddChild(store::GroupKey(group), store::UrlKey(store::GroupKey(group), url),
                          QStringLiteral("Site%1 https://v%2.example/%1/%3")
                              .arg(url)
                              .arg(variant)
                              .arg(group));
    }
}
