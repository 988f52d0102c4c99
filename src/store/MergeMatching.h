#pragma once

#include <QHash>
#include <QString>
#include <vector>

// Which item of one version of a list is which item of another, for the three-way merge. An item
// is known by its text (a group by its name, a URL by its whole text): the n-th item of a text
// on one side is the n-th item of that text on the other.
namespace store::merging {

inline constexpr int NotInBase = -1;

// Each item of the three versions named by an id that is the same for the same item on every
// side: the base's items are 0 to baseCount - 1 in the base's order, and an item that the base
// lacks has an id of its own from baseCount on, which the two sides share when both added it.
struct MatchedSides {
    int baseCount = 0;
    int idCount = 0;
    std::vector<int> ours;
    std::vector<int> theirs;
};

// The places of each text among the items, in order.
QHash<QString, std::vector<int>> PlacesByText(const std::vector<QString>& texts);

// The base item that each item of a side is, by text and occurrence, or NotInBase.
std::vector<int> BaseItemsOf(const QHash<QString, std::vector<int>>& basePlaces,
                             const std::vector<QString>& side);

// The ids of both sides, from the base item that each side item is (or NotInBase): the n-th
// addition of a text on one side is the same item as the n-th addition of that text on the other.
MatchedSides WithAdditionIds(int baseCount, std::vector<int> oursBase,
                             const std::vector<QString>& oursTexts, std::vector<int> theirsBase,
                             const std::vector<QString>& theirsTexts);

// The ids of the items of three versions of one list of texts.
MatchedSides MatchByText(const std::vector<QString>& base, const std::vector<QString>& ours,
                         const std::vector<QString>& theirs);

} // namespace store::merging
