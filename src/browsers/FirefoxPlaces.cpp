#include "browsers/FirefoxPlaces.h"

#include "browsers/BrowserFile.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>

namespace browsers {
namespace {

enum ItemType { Bookmark = 1, Folder = 2 };

struct Item {
    qint64 id = 0;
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

// Ordered by position, so that each folder's items arrive in the browser's order.
constexpr const char* ItemsQuery =
    "SELECT b.id, b.parent, b.type, b.title, p.url, b.guid FROM moz_bookmarks b "
    "LEFT JOIN moz_places p ON p.id = b.fk ORDER BY b.parent, b.position, b.id";

struct CloseDatabase {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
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
        Item item{sqlite3_column_int64(prepared, 0), sqlite3_column_int(prepared, 2),
                  Text(prepared, 3), Text(prepared, 4)};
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
    return tree;
}

// Depth first, with a stack of its own rather than recursion, so that a corrupt database that
// nests folders very deep or in a loop neither overflows the stack nor walks for ever.
std::vector<BrowserBookmark> Walk(const Tree& tree) {
    std::vector<BrowserBookmark> bookmarks;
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

std::vector<BrowserBookmark> BookmarksOfPlacesCopy(const QString& databasePath) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &opened,
                                       SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, CloseDatabase> database(opened);
    // The copy is thrown away after the reading: its log's replay need not wait for the disk,
    // and its log need not be moved into it at the close.
    if (result != SQLITE_OK ||
        sqlite3_exec(opened, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK)
        return {};
    const std::optional<Tree> tree = ReadTree(opened);
    return tree ? Walk(*tree) : std::vector<BrowserBookmark>{};
}

std::vector<BrowserBookmark> ProfileBookmarks(const QString& profileFolder) {
    const QString database = profileFolder + QLatin1String("/places.sqlite");
    const QString log = database + QLatin1String("-wal");
    QTemporaryDir copies;
    if (!copies.isValid() || !IsRegularFile(database))
        return {};
    const QString databaseCopy = copies.filePath(QStringLiteral("places.sqlite"));
    // The log is copied first: a checkpoint of the browser between the two copies then moves
    // into the database pages that the copied log holds as well, and replaying them changes
    // nothing. The other way round, a log begun anew after the checkpoint would be replayed
    // over a database that lacks the checkpointed pages.
    if (IsRegularFile(log) && !QFile::copy(log, databaseCopy + QLatin1String("-wal")))
        return {};
    if (!QFile::copy(database, databaseCopy))
        return {};
    // The copies keep the browser's read-only rights, if it gave the files any: SQLite must
    // be able to write beside them to replay the log.
    QFile::setPermissions(databaseCopy, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(databaseCopy + QLatin1String("-wal"),
                          QFile::ReadOwner | QFile::WriteOwner);
    return BookmarksOfPlacesCopy(databaseCopy);
}

} // namespace browsers
