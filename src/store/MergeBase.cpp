#include "store/MergeBase.h"

#include "store/ListReload.h"
#include "store/VersionRecords.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace store {
namespace {

// As many versions as the records keep.
constexpr int LongestWay = 100;

QHash<QString, int> CountedUrls(const ListContent& content) {
    QHash<QString, int> counts;
    for (const GroupContent& group : content) {
        for (const QString& url : group.urls)
            ++counts[url];
    }
    return counts;
}

QSet<QString> NamesOf(const ListContent& content) {
    QSet<QString> names;
    for (const GroupContent& group : content)
        names.insert(group.name);
    return names;
}

} // namespace

bool MayHoldChangesOf(const ListContent& from, const ListContent& to, const ListContent& other) {
    const QHash<QString, int> fromUrls = CountedUrls(from);
    const QHash<QString, int> toUrls = CountedUrls(to);
    const QHash<QString, int> otherUrls = CountedUrls(other);
    for (auto url = fromUrls.begin(); url != fromUrls.end(); ++url) {
        if (toUrls.value(url.key()) < url.value() &&
            otherUrls.value(url.key()) > toUrls.value(url.key()))
            return false;
    }
    const QSet<QString> toNames = NamesOf(to);
    const QSet<QString> otherNames = NamesOf(other);
    for (const GroupContent& group : from) {
        if (!toNames.contains(group.name) && otherNames.contains(group.name))
            return false;
    }
    return true;
}

namespace {

// Whether `other` holds every change from `from` to `to`, as a version made from `to` does: what
// MayHoldChangesOf asks, and the URLs and groups that `to` added are there too. What `other`
// changed further (a group renamed once more, a URL moved) does not count against it; where it
// lacks an addition, it may have deleted it or never have had `to`, and the older version stays
// the base.
bool HoldsChangesOf(const ListContent& from, const ListContent& to, const ListContent& other) {
    if (!MayHoldChangesOf(from, to, other))
        return false;
    const QHash<QString, int> fromUrls = CountedUrls(from);
    const QHash<QString, int> toUrls = CountedUrls(to);
    const QHash<QString, int> otherUrls = CountedUrls(other);
    for (auto url = toUrls.begin(); url != toUrls.end(); ++url) {
        const int added = url.value() - fromUrls.value(url.key());
        if (added > 0 && otherUrls.value(url.key()) < added)
            return false;
    }
    // A group of new URLs only is an added group; one that holds URLs of the older version took
    // the place of a group that was renamed or regrouped.
    const QSet<QString> fromNames = NamesOf(from);
    const QSet<QString> otherNames = NamesOf(other);
    for (const GroupContent& group : to) {
        const bool renamed =
            std::any_of(group.urls.begin(), group.urls.end(),
                        [&](const QString& url) { return fromUrls.contains(url); });
        if (!fromNames.contains(group.name) && !renamed && !otherNames.contains(group.name))
            return false;
    }
    return true;
}

// The base with what this machine deleted since it, on its way to the tip: the URLs that a
// version after the base held and that the tip holds nowhere, in a group of the base or in one
// that the tip and the other version hold too, and the groups of a version after the base that
// neither the base nor the tip holds, nor any of their URLs (a renamed group's URLs are still
// there). The other machine may still hold them, from a version of this machine's that it took
// in without this one knowing; a merge against the base alone would take them for its additions
// and bring them back.
ListContent WithDeletionsSince(ListContent base, const std::vector<QByteArray>& way, int baseAge,
                               const ListContent& other) {
    const ListContent tip = ContentOfListBytes(way.front());
    const QHash<QString, int> tipUrls = CountedUrls(tip);
    const QSet<QString> tipNames = NamesOf(tip);
    const QSet<QString> otherNames = NamesOf(other);
    QHash<QString, std::size_t> baseGroups;
    for (std::size_t index = 0; index < base.size(); ++index)
        baseGroups.insert(base[index].name, index);
    const auto inTip = [&](const QString& url) { return tipUrls.contains(url); };
    for (int age = baseAge - 1; age >= 1; --age) {
        for (const GroupContent& group : ContentOfListBytes(way[age])) {
            if (!baseGroups.contains(group.name)) {
                const bool deleted = !tipNames.contains(group.name) &&
                                     std::none_of(group.urls.begin(), group.urls.end(), inTip);
                const bool sharedSince =
                    tipNames.contains(group.name) && otherNames.contains(group.name);
                if (!deleted && !sharedSince)
                    continue;
                baseGroups.insert(group.name, base.size());
                base.push_back({group.name, deleted ? group.urls : std::vector<QString>()});
                if (deleted)
                    continue;
            }
            std::vector<QString>& urls = base[baseGroups.value(group.name)].urls;
            for (const QString& url : group.urls) {
                if (!inTip(url) && std::find(urls.begin(), urls.end(), url) == urls.end())
                    urls.push_back(url);
            }
        }
    }
    return base;
}

} // namespace

std::vector<QByteArray> VersionsBack(const VersionRecords& records, const QByteArray& tip) {
    return records.WayBack(tip, LongestWay);
}

MergeBase MergeBaseFor(const VersionRecords& records, const QByteArray& tip,
                       const std::optional<QByteArray>& shared, const ListContent& other) {
    if (!shared || !records.WriteOf(tip))
        return {};
    const std::vector<QByteArray> way = VersionsBack(records, tip);
    const auto sharedAt = std::find(way.begin(), way.end(), *shared);
    const ListContent sharedContent = ContentOfListBytes(*shared);
    if (sharedAt == way.end())
        return {sharedContent, std::nullopt};
    MergeBase base{sharedContent, static_cast<int>(sharedAt - way.begin())};
    // From the oldest on, each against the one before: once `other` lacks a change, the versions
    // after it were not had.
    for (int age = *base.age - 1; age >= 0; --age) {
        ListContent content = ContentOfListBytes(way[age]);
        if (!HoldsChangesOf(base.content, content, other))
            break;
        base = {std::move(content), age};
    }
    base.content = WithDeletionsSince(std::move(base.content), way, *base.age, other);
    return base;
}

} // namespace store
