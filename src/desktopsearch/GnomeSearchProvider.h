#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace desktopsearch {

class BookmarkSearch;

// GNOME Shell's search provider interface on the bus: the bookmarks that match the words typed
// into the overview, what each result shows, the opening of the one that the user picks, and
// the program's own find for the words when the user picks the program's icon. Every call is
// told by Asked.
class GnomeSearchProvider final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    // The overview shows five results of a provider; a few more let it narrow them as the user
    // types on.
    static constexpr std::size_t MostResults = 10;
    // The overview asks for the metas of the few results that it shows. An id that leads to no
    // bookmark is looked for through the whole list, so a longer list of ids, which only another
    // program sends, is answered for its first ids only.
    static constexpr qsizetype MostIds = 100;
    using FindInBar = std::function<void(const QString& text)>;

    GnomeSearchProvider(BookmarkSearch& search, FindInBar findInBar, QObject* parent = nullptr);

    // Makes the list of metas known to the bus, before the provider is registered.
    static void RegisterTypes();

public slots:
    QStringList GetInitialResultSet(const QStringList& terms);
    // The words of the earlier search with more typed: found anew, as the find ranks the
    // results by all the words together; the earlier results are not read.
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& ids);
    void ActivateResult(const QString& id, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

signals:
    void Asked();

private:
    QStringList Ids(const QStringList& terms);

    BookmarkSearch& search_;
    FindInBar findInBar_;
};

} // namespace desktopsearch
