#include "store/MergeOrder.h"

namespace store::merging {
namespace {

bool KeepsBaseOrder(const std::vector<int>& side, int baseCount) {
    int previous = NotInBase;
    for (const int id : side) {
        if (id >= baseCount)
            continue;
        if (id < previous)
            return false;
        previous = id;
    }
    return true;
}

std::vector<bool> Holds(const std::vector<int>& side, int idCount) {
    std::vector<bool> holds(idCount, false);
    for (const int id : side)
        holds[id] = true;
    return holds;
}

} // namespace

std::vector<int> MergedOrder(const MatchedSides& sides, const std::vector<bool>& stays,
                             const std::vector<QString>& textOf, bool oursFirst) {
    const bool oursKeepsOrder = KeepsBaseOrder(sides.ours, sides.baseCount);
    const bool oursLeads = oursKeepsOrder != KeepsBaseOrder(sides.theirs, sides.baseCount)
                               ? !oursKeepsOrder
                               : oursFirst;
    const std::vector<int>& leading = oursLeads ? sides.ours : sides.theirs;
    const std::vector<int>& following = oursLeads ? sides.theirs : sides.ours;
    const std::vector<bool> leadingHolds = Holds(leading, sides.idCount);
    const std::vector<bool> followingHolds = Holds(following, sides.idCount);

    std::vector<int> led;
    led.reserve(leading.size());
    for (const int id : leading) {
        if (stays[id])
            led.push_back(id);
    }
    // The following side's own items, each run after the item of both sides that precedes it on
    // the following side, at index 0 for none and at id + 1 for an item.
    std::vector<std::vector<int>> runsAfter(sides.idCount + 1);
    int anchor = NotInBase;
    for (const int id : following) {
        if (!stays[id])
            continue;
        if (leadingHolds[id])
            anchor = id;
        else
            runsAfter[anchor + 1].push_back(id);
    }

    std::vector<int> order;
    order.reserve(led.size() + following.size());
    // Puts the run after `anchor` at `next` of the led items, or after the leading side's own
    // items that stand there when their first text sorts first; gives the next led item's index.
    const auto placeRun = [&](int runAnchor, std::size_t next) {
        const std::vector<int>& run = runsAfter[runAnchor + 1];
        if (run.empty())
            return next;
        std::size_t end = next;
        while (end < led.size() && !followingHolds[led[end]])
            ++end;
        if (end > next && !(textOf[run.front()] < textOf[led[next]])) {
            order.insert(order.end(), led.begin() + static_cast<std::ptrdiff_t>(next),
                         led.begin() + static_cast<std::ptrdiff_t>(end));
            next = end;
        }
        order.insert(order.end(), run.begin(), run.end());
        return next;
    };
    std::size_t next = placeRun(NotInBase, 0);
    while (next < led.size()) {
        const int id = led[next];
        order.push_back(id);
        next = placeRun(id, next + 1);
    }
    return order;
}

} // namespace store::merging
