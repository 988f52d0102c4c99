#include "browsers/FirefoxPlaces.h"

#include "browsers/InPlaceDatabase.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <tuple>

namespace browsers {
namespace {

enum ItemType { Bookmark = 1, Folder = 2 };

struct Item {
    qint64 id = 0;
    qint64 position = 0;
    int type = 0;
    QString title;
    QString url;
};

struct Tree {
    std::optional<qint64> root;
    qint64 tags = -1;
    // Each folder's items, by their position in it.
    QHash<qint64, std::vector<Item>> children;
};

constexpr QLatin1String RootGuid("root________");
constexpr QLatin1String TagsGuid("tags________");

// Not ordered: SQLite would sort in a temporary file of its own once the items outgrow its
// memory, and none is written here. Each folder's items are put in order as they are kept.
constexpr const char* ItemsQuery =
    "SELECT b.id, b.parent, b.type, b.title, p.url, b.guid, b.position FROM moz_bookmarks b "
    "LEFT JOIN moz_places p ON p.id = b.fk";

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

QString Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

std::optional<Tree> ReadTree(sqlite3* database) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(database, ItemsQuery, -1, &prepared, nullptr) != SQLITE_OK)
        return std::nullopt;
    const std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(prepared);
    Tree tree;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        Item item{sqlite3_column_int64(prepared, 0), sqlite3_column_int64(prepared, 6),
                  sqlite3_column_int(prepared, 2), Text(prepared, 3), Text(prepared, 4)};
        const QString guid = Text(prepared, 5);
        if (guid == RootGuid)
            tree.root = item.id;
        else if (guid == TagsGuid)
            tree.tags = item.id;
        tree.children[sqlite3_column_int64(prepared, 1)].push_back(std::move(item));
    }
    // A corrupt page ends the reading part way: what was read may lack whole folders.
    if (step != SQLITE_DONE || !tree.root)
        return std::nullopt;
    for (std::vector<Item>& items : tree.children) {
        std::sort(items.begin(), items.end(), [](const Item& one, const Item& other) {
            return std::tie(one.position, one.id) < std::tie(other.position, other.id);
        });
    }
    return tree;
}

// Depth first, with a stack of its own rather than recursion, so that a corrupt database that
// nests folders very deep or in a loop neither overflows the stack nor walks for ever.
std::vector<platform::BrowserBookmark> Walk(const Tree& tree) {
    std::vector<platform::BrowserBookmark> bookmarks;
    QSet<qint64> visited{*tree.root};
    struct Place {
        const std::vector<Item>* items;
        std::size_t next;
    };
    const std::vector<Item> none;
    const auto itemsOf = [&](qint64 folder) -> const std::vector<Item>* {
        const auto found = tree.children.constFind(folder);
        return found == tree.children.cend() ? &none : &*found;
    };
    std::vector<Place> stack{{itemsOf(*tree.root), 0}};
    while (!stack.empty()) {
        Place& place = stack.back();
        if (place.next == place.items->size()) {
            stack.pop_back();
            continue;
        }
        const Item& item = (*place.items)[place.next++];
        if (item.type == Bookmark && !item.url.isEmpty() &&
            !item.url.startsWith(QLatin1String("place:")))
            bookmarks.push_back({item.title, item.url});
        else if (item.type == Folder && item.id != tree.tags && !visited.contains(item.id)) {
            visited.insert(item.id);
            stack.push_back({itemsOf(item.id), 0});
        }
    }
    return bookmarks;
}

} // namespace

std::vector<platform::BrowserBookmark> PlacesBookmarks(const QString& databasePath) {
    const InPlaceDatabase database(databasePath);
    const std::optional<Tree> tree =
        database.Handle() != nullptr ? ReadTree(database.Handle()) : std::nullopt;
    return tree ? Walk(*tree) : std::vector<platform::BrowserBookmark>{};
}

std::vector<platform::BrowserBookmark> ProfileBookmarks(const QString& profileFolder) {
    return PlacesBookmarks(profileFolder + QLatin1String("/places.sqlite"));
}

} // namespace browsers
