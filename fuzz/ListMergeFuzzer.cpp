// The three-way merge of two versions of the list that were edited apart from one base. The
// names and texts come from small alphabets, so that both sides often add, rename or move to the
// same ones. The merge must keep every addition of either side and every entry that neither
// side touched, stay within the key scheme's limits, and give the same list with the sides
// swapped; a side merged with itself, or with the unchanged base, is that side.
#include "FuzzChecks.h"
#include "store/Keys.h"
#include "store/ThreeWayMerge.h"

#include <QSet>
#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

using store::GroupContent;
using store::ListContent;

enum class Edit {
    AddGroup,
    AddUrl,
    DeleteGroup,
    DeleteUrl,
    RenameGroup,
    RenameUrl,
    MoveGroup,
    MoveUrl,
    MoveUrlToGroup,
    kMaxValue = MoveUrlToGroup
};

constexpr int MaxBaseGroups = 8;
constexpr int MaxBaseUrls = 8;
constexpr int MaxEdits = 16;

QString GroupName(FuzzedDataProvider& input) {
    return QString(QChar(u'A' + input.ConsumeIntegralInRange(0, 7)));
}

QString UrlText(FuzzedDataProvider& input) {
    const QChar name(u'a' + input.ConsumeIntegralInRange(0, 11));
    return QString(name) + QStringLiteral(" http://") + name;
}

// A place in a list of `size` items: 0 to size - 1, or to size where `orEnd`.
std::size_t PlaceIn(FuzzedDataProvider& input, std::size_t size, bool orEnd = false) {
    return input.ConsumeIntegralInRange<std::size_t>(0, orEnd ? size : size - 1);
}

ListContent Base(FuzzedDataProvider& input) {
    ListContent base(input.ConsumeIntegralInRange(0, MaxBaseGroups));
    for (GroupContent& group : base) {
        group.name = GroupName(input);
        group.urls.resize(input.ConsumeIntegralInRange(0, MaxBaseUrls));
        for (QString& url : group.urls)
            url = UrlText(input);
    }
    return base;
}

// A group that holds a URL, or null.
GroupContent* GroupWithUrls(FuzzedDataProvider& input, ListContent& list) {
    std::vector<GroupContent*> holding;
    for (GroupContent& group : list) {
        if (!group.urls.empty())
            holding.push_back(&group);
    }
    return holding.empty() ? nullptr : holding[PlaceIn(input, holding.size())];
}

void MoveBy(FuzzedDataProvider& input, auto& items) {
    if (items.empty())
        return;
    const std::size_t place = PlaceIn(input, items.size());
    const std::size_t other = input.ConsumeBool() ? place + 1 : place - 1;
    if (other < items.size())
        std::swap(items[place], items[other]);
}

void EditUrl(FuzzedDataProvider& input, ListContent& list, Edit edit) {
    GroupContent* holding = GroupWithUrls(input, list);
    if (holding == nullptr)
        return;
    std::vector<QString>& urls = holding->urls;
    const auto url = urls.begin() + static_cast<std::ptrdiff_t>(PlaceIn(input, urls.size()));
    if (edit == Edit::DeleteUrl) {
        urls.erase(url);
    } else if (edit == Edit::RenameUrl) {
        *url = UrlText(input);
    } else if (edit == Edit::MoveUrl) {
        MoveBy(input, urls);
    } else {
        const QString text = *url;
        urls.erase(url);
        list[PlaceIn(input, list.size())].urls.push_back(text);
    }
}

void ApplyEdit(FuzzedDataProvider& input, ListContent& list) {
    const Edit edit = input.ConsumeEnum<Edit>();
    if (edit == Edit::AddGroup) {
        const auto place = static_cast<std::ptrdiff_t>(PlaceIn(input, list.size(), true));
        list.insert(list.begin() + place, {GroupName(input), {}});
        return;
    }
    if (edit == Edit::MoveGroup) {
        MoveBy(input, list);
        return;
    }
    if (list.empty())
        return;
    if (edit == Edit::DeleteGroup) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(PlaceIn(input, list.size())));
    } else if (edit == Edit::RenameGroup) {
        list[PlaceIn(input, list.size())].name = GroupName(input);
    } else if (edit == Edit::AddUrl) {
        std::vector<QString>& urls = list[PlaceIn(input, list.size())].urls;
        const auto place = static_cast<std::ptrdiff_t>(PlaceIn(input, urls.size(), true));
        urls.insert(urls.begin() + place, UrlText(input));
    } else {
        EditUrl(input, list, edit);
    }
}

ListContent Edited(FuzzedDataProvider& input, const ListContent& base) {
    ListContent list = base;
    const int edits = input.ConsumeIntegralInRange(0, MaxEdits);
    for (int edit = 0; edit < edits && input.remaining_bytes() > 0; ++edit)
        ApplyEdit(input, list);
    return list;
}

QSet<QString> NamesOf(const ListContent& list) {
    QSet<QString> names;
    for (const GroupContent& group : list)
        names.insert(group.name);
    return names;
}

bool Holds(const ListContent& list, const QString& url, auto&& inGroupNamed) {
    return std::any_of(list.begin(), list.end(), [&](const GroupContent& group) {
        return inGroupNamed(group.name) &&
               std::find(group.urls.begin(), group.urls.end(), url) != group.urls.end();
    });
}

bool HoldsIn(const ListContent& list, const QString& name, const QString& url) {
    return Holds(list, url, [&](const QString& groupName) { return groupName == name; });
}

bool HoldsAnywhere(const ListContent& list, const QString& url) {
    return Holds(list, url, [](const QString&) { return true; });
}

// What the side added stands in the merged list. A group or URL that it added to a group stands
// under the group's name, or under the name that the other side renamed that group to, which
// the merge may take instead.
void RequireAdditionsKept(const ListContent& base, const ListContent& side,
                          const ListContent& other, const ListContent& merged) {
    const QSet<QString> baseNames = NamesOf(base);
    const QSet<QString> mergedNames = NamesOf(merged);
    QSet<QString> othersNewNames = NamesOf(other);
    othersNewNames.subtract(baseNames);
    const auto namedAsAdded = [&](const QString& added, const QString& name) {
        return name == added || othersNewNames.contains(name);
    };
    for (const GroupContent& group : side) {
        const bool newGroup = !baseNames.contains(group.name);
        if (newGroup) {
            const bool renamedFirstByTheOther =
                std::any_of(othersNewNames.begin(), othersNewNames.end(), [&](const QString& name) {
                    return mergedNames.contains(name) && name < group.name;
                });
            fuzzing::Require(mergedNames.contains(group.name) || renamedFirstByTheOther,
                             "an added group is kept");
        }
        for (const QString& url : group.urls) {
            const bool added =
                newGroup ? !HoldsAnywhere(base, url) : !HoldsIn(base, group.name, url);
            fuzzing::Require(!added || Holds(merged, url,
                                             [&](const QString& name) {
                                                 return namedAsAdded(group.name, name);
                                             }),
                             "an added URL is kept");
        }
    }
}

// The group of that name where the list has exactly one, or null.
const GroupContent* OnlyGroupNamed(const ListContent& list, const QString& name) {
    const auto named = [&](const GroupContent& group) { return group.name == name; };
    const auto first = std::find_if(list.begin(), list.end(), named);
    if (first == list.end() || std::find_if(first + 1, list.end(), named) != list.end())
        return nullptr;
    return &*first;
}

int CountOf(const GroupContent& group, const QString& url) {
    return static_cast<int>(std::count(group.urls.begin(), group.urls.end(), url));
}

// A group name that base, ours and theirs all hold stays. Where each of them holds one group of
// that name, a URL that all three hold in it stays there, as often as all three hold it. (Where
// a name repeats, the n-th group of that name on one side is the n-th on the other, so a URL may
// have left the group of the base that holds it on another side.)
void RequireUntouchedKept(const ListContent& base, const ListContent& ours,
                          const ListContent& theirs, const ListContent& merged) {
    const QSet<QString> oursNames = NamesOf(ours);
    const QSet<QString> theirsNames = NamesOf(theirs);
    const QSet<QString> mergedNames = NamesOf(merged);
    for (const GroupContent& group : base) {
        if (!oursNames.contains(group.name) || !theirsNames.contains(group.name))
            continue;
        fuzzing::Require(mergedNames.contains(group.name), "a group that no side touched stays");
        const GroupContent* inBase = OnlyGroupNamed(base, group.name);
        const GroupContent* inOurs = OnlyGroupNamed(ours, group.name);
        const GroupContent* inTheirs = OnlyGroupNamed(theirs, group.name);
        const GroupContent* inMerged = OnlyGroupNamed(merged, group.name);
        if (inBase == nullptr || inOurs == nullptr || inTheirs == nullptr)
            continue;
        fuzzing::Require(inMerged != nullptr, "a group named once on every side is named once");
        for (const QString& url : group.urls) {
            const int everywhere =
                std::min({CountOf(*inBase, url), CountOf(*inOurs, url), CountOf(*inTheirs, url)});
            fuzzing::Require(CountOf(*inMerged, url) >= everywhere,
                             "a URL that no side touched stays");
        }
    }
}

bool SameMerge(const store::MergedList& first, const store::MergedList& second) {
    return first.content == second.content && first.leftOut == second.leftOut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const ListContent base = Base(input);
    const ListContent ours = Edited(input, base);
    const ListContent theirs = Edited(input, base);

    const store::MergedList merged = store::MergeThreeWays(base, ours, theirs);

    fuzzing::Require(merged.leftOut == 0, "lists this small fit the limits");
    fuzzing::Require(merged.content.size() <= store::MaxNumber, "at most 99 groups");
    for (const GroupContent& group : merged.content)
        fuzzing::Require(group.urls.size() <= store::MaxNumber, "at most 99 URLs in a group");
    RequireAdditionsKept(base, ours, theirs, merged.content);
    RequireAdditionsKept(base, theirs, ours, merged.content);
    RequireUntouchedKept(base, ours, theirs, merged.content);
    fuzzing::Require(SameMerge(store::MergeThreeWays(base, ours, theirs), merged),
                     "the merge is deterministic");
    fuzzing::Require(SameMerge(store::MergeThreeWays(base, theirs, ours), merged),
                     "the merge is the same with the sides swapped");
    for (const ListContent* side : {&ours, &theirs}) {
        fuzzing::Require(store::MergeThreeWays(base, *side, *side).content == *side,
                         "a side merged with itself is that side");
        fuzzing::Require(store::MergeThreeWays(base, base, *side).content == *side &&
                             store::MergeThreeWays(base, *side, base).content == *side,
                         "a side merged with the unchanged base is that side");
    }
    return 0;
}
