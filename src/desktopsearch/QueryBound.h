#pragma once

#include <QStringView>

namespace desktopsearch {

// The desktop's search line holds what a person types: a few words. A longer text comes pasted
// or from another program, and as each of its words is looked for in every bookmark (about 2 ms
// a word over a full list of 99 groups of 99 URLs), it would keep the search from the desktop's
// next question for seconds. Only the text's beginning is matched, as it was while being typed,
// rather than nothing: a bookmark that matches the whole text matches its beginning too, so no
// result goes missing.
inline constexpr qsizetype MostQueryCharacters = 1000;
inline constexpr qsizetype MostQueryWords = 16;

// The beginning of the query that the search matches: its first MostQueryCharacters
// characters, and of those the first MostQueryWords words. A query within both is given whole.
QStringView BoundedQuery(QStringView query);

} // namespace desktopsearch
