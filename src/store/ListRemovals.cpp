#include "store/ListRemovals.h"

#include <QHash>

namespace store {
namespace {

constexpr int FewestBookmarksToGuard = 10;

int BookmarkCount(const ListContent& content) {
    int count = static_cast<int>(content.size());
    for (const GroupContent& group : content)
        count += static_cast<int>(group.urls.size());
    return count;
}

QString Counted(int count, const char* one, const char* many) {
    return QString::number(count) + u' ' + QString::fromLatin1(count == 1 ? one : many);
}

} // namespace

Removal RemovalOf(const ListContent& from, const ListContent& to) {
    QHash<QString, int> names;
    QHash<QString, int> urls;
    for (const GroupContent& group : to) {
        ++names[group.name];
        for (const QString& url : group.urls)
            ++urls[url];
    }
    Removal removal;
    for (const GroupContent& group : from) {
        if (--names[group.name] < 0)
            ++removal.groups;
        for (const QString& url : group.urls) {
            if (--urls[url] < 0)
                ++removal.urls;
        }
    }
    return removal;
}

bool IsMassRemoval(const ListContent& from, const ListContent& to) {
    const int count = BookmarkCount(from);
    if (count < FewestBookmarksToGuard)
        return false;
    const Removal removal = RemovalOf(from, to);
    return 2 * (removal.groups + removal.urls) > count;
}

QString RemovalText(const Removal& removal) {
    return Counted(removal.groups, "group", "groups") + QStringLiteral(" and ") +
           Counted(removal.urls, "URL", "URLs");
}

// A group that is the same in both is passed over at once: a change touches few groups.
bool DropsSomething(const ListContent& from, const ListContent& to) {
    QHash<QString, std::vector<const GroupContent*>> toGroups;
    for (const GroupContent& group : to)
        toGroups[group.name].push_back(&group);
    for (const GroupContent& group : from) {
        std::vector<const GroupContent*>& namesakes = toGroups[group.name];
        if (namesakes.empty())
            return true;
        const GroupContent& other = *namesakes.front();
        namesakes.erase(namesakes.begin());
        if (group.urls == other.urls)
            continue;
        QHash<QString, int> held;
        for (const QString& url : other.urls)
            ++held[url];
        for (const QString& url : group.urls) {
            if (--held[url] < 0)
                return true;
        }
    }
    return false;
}

} // namespace store
