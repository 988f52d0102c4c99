/*
 * Pairs each base group that no side group matches with a side group that looks like its rename,
 * writing the pair into baseGroups. The RenameFinder constructor collects the side's new groups,
 * those unmatched and with a name the base lacks, and indexes every URL they hold with its count.
 * Match then walks the unmatched base groups in base order, matching an empty one by place and any
 * other by shared URLs. An earlier base group claims a new group first, and IsFreeNewGroup stops a
 * group from being claimed twice.
 */
#include "store/GroupRenames.h"

#include "store/MergeMatching.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace store::merging {
namespace {

QHash<QString, int> CountsOf(const std::vector<QString>& texts) {
    QHash<QString, int> counts;
    counts.reserve(static_cast<qsizetype>(texts.size()));
    for (const QString& text : texts)
        ++counts[text];
    return counts;
}

struct Holder {
    int group;
    int count;
};

class RenameFinder {
public:
    RenameFinder(const ListContent& base, const ListContent& side, std::vector<int>& baseGroups)
        : base_(base), side_(side), baseGroups_(baseGroups), shared_(side.size(), 0) {
        QSet<QString> baseNames;
        for (const GroupContent& group : base)
            baseNames.insert(group.name);
        for (std::size_t index = 0; index < side.size(); ++index) {
            if (baseGroups[index] != NotInBase || baseNames.contains(side[index].name))
                continue;
            // Indexes rise with the loop, so newGroups_ stays sorted for the binary_search in
            // IsFreeNewGroup.
            newGroups_.push_back(static_cast<int>(index));
            const QHash<QString, int> counts = CountsOf(side[index].urls);
            for (auto url = counts.cbegin(); url != counts.cend(); ++url)
                holders_[url.key()].push_back({static_cast<int>(index), url.value()});
        }
    }

    void Match() {
        if (newGroups_.empty())
            return;
        // Base groups that a side group already is, by name or by an earlier rename, are not
        // matched again.
        std::vector<bool> present(base_.size(), false);
        for (const int baseGroup : baseGroups_) {
            if (baseGroup != NotInBase)
                present[baseGroup] = true;
        }
        for (std::size_t index = 0; index < base_.size(); ++index) {
            if (present[index])
                continue;
            const std::vector<QString>& urls = base_[index].urls;
            const int renamed =
                urls.empty() ? EmptyAtPlace(static_cast<int>(index)) : HoldingHalf(urls);
            if (renamed != NotInBase)
                baseGroups_[renamed] = static_cast<int>(index);
        }
    }

private:
    bool IsFreeNewGroup(int group) const {
        return baseGroups_[group] == NotInBase &&
               std::binary_search(newGroups_.begin(), newGroups_.end(), group);
    }

    int EmptyAtPlace(int place) const {
        const bool fits = place < static_cast<int>(side_.size()) && IsFreeNewGroup(place) &&
                          side_[place].urls.empty();
        return fits ? place : NotInBase;
    }

    // Counts the URLs that each new group shares with the base group, through the groups that
    // hold each text, so that no URL list is scanned once for every group.
    int HoldingHalf(const std::vector<QString>& baseUrls) {
        std::vector<int> touched;
        const QHash<QString, int> counts = CountsOf(baseUrls);
        for (auto url = counts.cbegin(); url != counts.cend(); ++url) {
            const auto holders = holders_.constFind(url.key());
            if (holders == holders_.constEnd())
                continue;
            for (const Holder& holder : *holders) {
                if (shared_[holder.group] == 0)
                    touched.push_back(holder.group);
                // Duplicates count as often as both lists hold them. For example, base [a, a, b,
                // c] against a new group [a, b] shares min(2,1) + min(1,1) = 2, and 2 × 2 ≥ 4
                // makes it hold half.
                shared_[holder.group] += std::min(url.value(), holder.count);
            }
        }
        int best = NotInBase;
        for (const int group : touched) {
            const bool holdsHalf = 2 * shared_[group] >= static_cast<int>(baseUrls.size());
            // Ties go to the lower side index, so the result doesn't depend on hash order.
            const bool beatsBest = best == NotInBase || shared_[group] > shared_[best] ||
                                   (shared_[group] == shared_[best] && group < best);
            if (holdsHalf && IsFreeNewGroup(group) && beatsBest)
                best = group;
        }
        // Only the touched counts were raised, so clearing them leaves shared_ all zero for the
        // next base group.
        for (const int group : touched)
            shared_[group] = 0;
        return best;
    }

    const ListContent& base_;
    const ListContent& side_;
    std::vector<int>& baseGroups_;
    // The side's groups that the base lacks by name, in the side's order.
    std::vector<int> newGroups_;
    QHash<QString, std::vector<Holder>> holders_;
    std::vector<int> shared_;
};

} // namespace

void MatchRenamedGroups(const ListContent& base, const ListContent& side,
                        std::vector<int>& baseGroups) {
    RenameFinder(base, side, baseGroups).Match();
}

} // namespace store::merging
