#include "store/MergeMatching.h"

namespace store::merging {
namespace {

// Gives each side item that is not in the base the id of its text's occurrence among the
// additions, which the other side's same addition shares.
void GiveAdditionIds(std::vector<int>& ids, const std::vector<QString>& texts,
                     QHash<QString, std::vector<int>>& additionIds, int& idCount) {
    QHash<QString, int> seen;
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if (ids[index] != NotInBase)
            continue;
        const int occurrence = seen[texts[index]]++;
        std::vector<int>& idsOfText = additionIds[texts[index]];
        if (occurrence == static_cast<int>(idsOfText.size()))
            idsOfText.push_back(idCount++);
        ids[index] = idsOfText[occurrence];
    }
}

} // namespace

QHash<QString, std::vector<int>> PlacesByText(const std::vector<QString>& texts) {
    QHash<QString, std::vector<int>> places;
    places.reserve(static_cast<qsizetype>(texts.size()));
    for (std::size_t index = 0; index < texts.size(); ++index)
        places[texts[index]].push_back(static_cast<int>(index));
    return places;
}

std::vector<int> BaseItemsOf(const QHash<QString, std::vector<int>>& basePlaces,
                             const std::vector<QString>& side) {
    std::vector<int> baseItems(side.size(), NotInBase);
    QHash<QString, int> seen;
    for (std::size_t index = 0; index < side.size(); ++index) {
        const auto places = basePlaces.constFind(side[index]);
        if (places == basePlaces.constEnd())
            continue;
        const int occurrence = seen[side[index]]++;
        if (occurrence < static_cast<int>(places->size()))
            baseItems[index] = (*places)[occurrence];
    }
    return baseItems;
}

MatchedSides WithAdditionIds(int baseCount, std::vector<int> oursBase,
                             const std::vector<QString>& oursTexts, std::vector<int> theirsBase,
                             const std::vector<QString>& theirsTexts) {
    MatchedSides sides{baseCount, baseCount, std::move(oursBase), std::move(theirsBase)};
    QHash<QString, std::vector<int>> additionIds;
    GiveAdditionIds(sides.ours, oursTexts, additionIds, sides.idCount);
    GiveAdditionIds(sides.theirs, theirsTexts, additionIds, sides.idCount);
    return sides;
}

MatchedSides MatchByText(const std::vector<QString>& base, const std::vector<QString>& ours,
                         const std::vector<QString>& theirs) {
    const QHash<QString, std::vector<int>> basePlaces = PlacesByText(base);
    return WithAdditionIds(static_cast<int>(base.size()), BaseItemsOf(basePlaces, ours), ours,
                           BaseItemsOf(basePlaces, theirs), theirs);
}

} // namespace store::merging
