#pragma once

#include "store/ListContent.h"

#include <QString>

namespace store {

// What a new version of the list lacks of the one that the user sees: groups by name, URLs by
// their text anywhere in the list, each counted as often as it occurs. A URL that moved to
// another group, or a group that was renamed with its URLs, loses no bookmark.
struct Removal {
    int groups = 0;
    int urls = 0;
};
Removal RemovalOf(const ListContent& from, const ListContent& to);

// True when `to` takes away more than half of the bookmarks (groups and URLs) of a list of ten
// or more: a cut or emptied file, a broken peer. Such a change waits for the user's word.
bool IsMassRemoval(const ListContent& from, const ListContent& to);
// "3 groups and 41 URLs"
QString RemovalText(const Removal& removal);

// True when `to` lacks a group or a URL that `from` holds in that group, counted as often as it
// occurs: the replaced version then goes to the backups first.
bool DropsSomething(const ListContent& from, const ListContent& to);

} // namespace store
