#include "store/ThreeWayMerge.h"

#include "store/GroupRenames.h"
#include "store/Keys.h"
#include "store/MergeMatching.h"
#include "store/MergeOrder.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace store {
namespace {

using merging::MatchedSides;
using merging::NotInBase;

// Where each id stands on a side, or NotInBase where the side lacks it.
std::vector<int> PlacesOfIds(const std::vector<int>& side, int idCount) {
    std::vector<int> places(idCount, NotInBase);
    for (std::size_t index = 0; index < side.size(); ++index)
        places[side[index]] = static_cast<int>(index);
    return places;
}

// The ids that the limit keeps, in their order: first those that `keptFirst` marks (what the
// user already had), then the additions of one side in their order. Which side added is not
// asked, so that the same list comes out with the sides swapped.
std::vector<int> WithinLimit(const std::vector<int>& order, const std::vector<bool>& keptFirst) {
    if (order.size() <= static_cast<std::size_t>(MaxNumber))
        return order;
    const auto first = static_cast<int>(
        std::count_if(order.begin(), order.end(), [&](int id) { return keptFirst[id]; }));
    const int firstRoom = std::min(first, MaxNumber);
    int restRoom = MaxNumber - firstRoom;
    int firstKept = 0;
    std::vector<int> kept;
    kept.reserve(MaxNumber);
    for (const int id : order) {
        if (keptFirst[id] ? firstKept++ < firstRoom : restRoom-- > 0)
            kept.push_back(id);
    }
    return kept;
}

struct MergedUrls {
    std::vector<QString> urls;
    int leftOut = 0;
};

MergedUrls WithinUrlLimit(const std::vector<QString>& urls) {
    if (urls.size() <= static_cast<std::size_t>(MaxNumber))
        return {urls, 0};
    return {{urls.begin(), urls.begin() + MaxNumber}, static_cast<int>(urls.size()) - MaxNumber};
}

// A URL is its text: one that either side deleted is gone.
MergedUrls MergeUrls(const std::vector<QString>& base, const std::vector<QString>& ours,
                     const std::vector<QString>& theirs) {
    // Most groups are the same on both sides.
    if (ours == theirs)
        return WithinUrlLimit(ours);
    const MatchedSides sides = merging::MatchByText(base, ours, theirs);
    std::vector<QString> textOf(sides.idCount);
    std::vector<bool> inOurs(sides.idCount, false);
    std::vector<bool> inTheirs(sides.idCount, false);
    for (std::size_t index = 0; index < ours.size(); ++index) {
        textOf[sides.ours[index]] = ours[index];
        inOurs[sides.ours[index]] = true;
    }
    for (std::size_t index = 0; index < theirs.size(); ++index) {
        textOf[sides.theirs[index]] = theirs[index];
        inTheirs[sides.theirs[index]] = true;
    }
    std::vector<bool> stays(sides.idCount);
    std::vector<bool> heldByBoth(sides.idCount);
    for (int id = 0; id < sides.idCount; ++id) {
        heldByBoth[id] = inOurs[id] && inTheirs[id];
        stays[id] = id >= sides.baseCount || heldByBoth[id];
    }
    const std::vector<int> order = merging::MergedOrder(sides, stays, textOf, ours < theirs);
    const std::vector<int> kept = WithinLimit(order, heldByBoth);
    MergedUrls merged;
    merged.urls.reserve(kept.size());
    for (const int id : kept)
        merged.urls.push_back(textOf[id]);
    merged.leftOut = static_cast<int>(order.size() - kept.size());
    return merged;
}

// Whether the side renamed the base's group or added a URL to it: then the group outlives its
// deletion on the other side.
bool Changed(const GroupContent& base, const GroupContent& side) {
    if (side.name != base.name)
        return true;
    QHash<QString, int> baseCounts;
    baseCounts.reserve(static_cast<qsizetype>(base.urls.size()));
    for (const QString& url : base.urls)
        ++baseCounts[url];
    return std::any_of(side.urls.begin(), side.urls.end(),
                       [&](const QString& url) { return --baseCounts[url] < 0; });
}

// Which group the name of a group that both sides hold comes from: a rename on one side holds,
// and of two renames the name that sorts first.
const QString& MergedName(const QString& base, const QString& ours, const QString& theirs) {
    if (ours == base)
        return theirs;
    if (theirs == base)
        return ours;
    return std::min(ours, theirs);
}

bool SortsFirst(const ListContent& ours, const ListContent& theirs) {
    return std::lexicographical_compare(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                                        [](const GroupContent& left, const GroupContent& right) {
                                            return std::tie(left.name, left.urls) <
                                                   std::tie(right.name, right.urls);
                                        });
}

std::vector<QString> NamesOf(const ListContent& content) {
    std::vector<QString> names;
    names.reserve(content.size());
    for (const GroupContent& group : content)
        names.push_back(group.name);
    return names;
}

// A base group that one side renamed, and that the other side holds under the same new name
// without it being found a rename there (it lost or gained URLs on the way), is one group: the
// same name twice would come of it.
void SameNewNameIsTheSameGroup(const ListContent& base, const ListContent& side,
                               const std::vector<int>& sideBase, const ListContent& other,
                               std::vector<int>& otherBase) {
    QHash<QString, int> renamedTo;
    for (std::size_t index = 0; index < side.size(); ++index) {
        const int baseGroup = sideBase[index];
        if (baseGroup != NotInBase && side[index].name != base[baseGroup].name)
            renamedTo.insert(side[index].name, baseGroup);
    }
    if (renamedTo.isEmpty())
        return;
    std::vector<bool> matched(base.size(), false);
    for (const int baseGroup : otherBase) {
        if (baseGroup != NotInBase)
            matched[baseGroup] = true;
    }
    for (std::size_t index = 0; index < other.size(); ++index) {
        const auto found = renamedTo.constFind(other[index].name);
        if (otherBase[index] != NotInBase || found == renamedTo.constEnd() || matched[*found])
            continue;
        otherBase[index] = *found;
        matched[*found] = true;
    }
}

MatchedSides MatchGroups(const ListContent& base, const ListContent& ours,
                         const ListContent& theirs) {
    const QHash<QString, std::vector<int>> basePlaces = merging::PlacesByText(NamesOf(base));
    const std::vector<QString> oursNames = NamesOf(ours);
    const std::vector<QString> theirsNames = NamesOf(theirs);
    std::vector<int> oursBase = merging::BaseItemsOf(basePlaces, oursNames);
    std::vector<int> theirsBase = merging::BaseItemsOf(basePlaces, theirsNames);
    merging::MatchRenamedGroups(base, ours, oursBase);
    merging::MatchRenamedGroups(base, theirs, theirsBase);
    SameNewNameIsTheSameGroup(base, ours, oursBase, theirs, theirsBase);
    SameNewNameIsTheSameGroup(base, theirs, theirsBase, ours, oursBase);
    return merging::WithAdditionIds(static_cast<int>(base.size()), std::move(oursBase), oursNames,
                                    std::move(theirsBase), theirsNames);
}

class GroupMerger {
public:
    GroupMerger(const ListContent& base, const ListContent& ours, const ListContent& theirs)
        : base_(base), ours_(ours), theirs_(theirs), sides_(MatchGroups(base, ours, theirs)),
          inOurs_(PlacesOfIds(sides_.ours, sides_.idCount)),
          inTheirs_(PlacesOfIds(sides_.theirs, sides_.idCount)) {}

    MergedList Merge() const {
        std::vector<bool> stays(sides_.idCount);
        // The base's groups, and the groups that both sides added.
        std::vector<bool> keptFirst(sides_.idCount);
        std::vector<QString> names(sides_.idCount);
        for (int id = 0; id < sides_.idCount; ++id) {
            keptFirst[id] =
                id < sides_.baseCount || (inOurs_[id] != NotInBase && inTheirs_[id] != NotInBase);
            stays[id] = Stays(id);
            if (inOurs_[id] != NotInBase)
                names[id] = ours_[inOurs_[id]].name;
            else if (inTheirs_[id] != NotInBase)
                names[id] = theirs_[inTheirs_[id]].name;
        }
        const std::vector<int> order =
            merging::MergedOrder(sides_, stays, names, SortsFirst(ours_, theirs_));
        std::vector<bool> kept(sides_.idCount, false);
        for (const int id : WithinLimit(order, keptFirst))
            kept[id] = true;

        MergedList merged;
        merged.content.reserve(std::min(order.size(), static_cast<std::size_t>(MaxNumber)));
        for (const int id : order) {
            MergedUrls urls = Urls(id);
            merged.leftOut += urls.leftOut;
            if (!kept[id]) {
                merged.leftOut += 1 + static_cast<int>(urls.urls.size());
                continue;
            }
            merged.content.push_back({Name(id), std::move(urls.urls)});
        }
        return merged;
    }

private:
    // A base group that one side deleted stays where the other side changed it.
    bool Stays(int id) const {
        if (id >= sides_.baseCount)
            return true;
        if (inOurs_[id] != NotInBase && inTheirs_[id] != NotInBase)
            return true;
        if (inOurs_[id] != NotInBase)
            return Changed(base_[id], ours_[inOurs_[id]]);
        if (inTheirs_[id] != NotInBase)
            return Changed(base_[id], theirs_[inTheirs_[id]]);
        return false;
    }

    QString Name(int id) const {
        if (inOurs_[id] == NotInBase)
            return theirs_[inTheirs_[id]].name;
        if (inTheirs_[id] == NotInBase)
            return ours_[inOurs_[id]].name;
        const QString& oursName = ours_[inOurs_[id]].name;
        if (id >= sides_.baseCount)
            return oursName;
        return MergedName(base_[id].name, oursName, theirs_[inTheirs_[id]].name);
    }

    // A group that one side holds alone keeps its URLs as they are there; one that both sides
    // hold merges theirs against the base's (none for a group that both added).
    MergedUrls Urls(int id) const {
        if (inOurs_[id] == NotInBase)
            return WithinUrlLimit(theirs_[inTheirs_[id]].urls);
        if (inTheirs_[id] == NotInBase)
            return WithinUrlLimit(ours_[inOurs_[id]].urls);
        static const std::vector<QString> none;
        const std::vector<QString>& baseUrls = id < sides_.baseCount ? base_[id].urls : none;
        return MergeUrls(baseUrls, ours_[inOurs_[id]].urls, theirs_[inTheirs_[id]].urls);
    }

    const ListContent& base_;
    const ListContent& ours_;
    const ListContent& theirs_;
    const MatchedSides sides_;
    const std::vector<int> inOurs_;
    const std::vector<int> inTheirs_;
};

} // namespace

MergedList MergeThreeWays(const ListContent& base, const ListContent& ours,
                          const ListContent& theirs) {
    return GroupMerger(base, ours, theirs).Merge();
}

} // namespace store
