#include "desktopsearch/GnomeSearchProvider.h"

#include "desktopsearch/BookmarkSearch.h"
#include "desktopsearch/QueryBound.h"
#include "desktopsearch/SearchNames.h"

#include <QDBusMetaType>

namespace desktopsearch {

GnomeSearchProvider::GnomeSearchProvider(BookmarkSearch& search, FindInBar findInBar,
                                         QObject* parent)
    : QObject(parent), search_(search), findInBar_(std::move(findInBar)) {}

void GnomeSearchProvider::RegisterTypes() {
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

QStringList GnomeSearchProvider::Ids(const QStringList& terms) {
    emit Asked();
    QStringList ids;
    for (const SearchResult& result : search_.Find(terms.join(u' '), MostResults))
        ids.append(result.id);
    return ids;
}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms) {
    return Ids(terms);
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList&,
                                                       const QStringList& terms) {
    return Ids(terms);
}

// An id whose bookmark is gone gets no meta; the overview leaves that result out.
QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& ids) {
    emit Asked();
    QList<QVariantMap> metas;
    for (const QString& id : ids.mid(0, MostIds)) {
        const std::optional<SearchResult> result = search_.ResultOf(id);
        if (!result)
            continue;
        metas.append({{QStringLiteral("id"), id},
                      {QStringLiteral("name"), result->name},
                      {QStringLiteral("description"), result->description},
                      {QStringLiteral("gicon"), ProgramIcon}});
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString& id, const QStringList&, uint) {
    emit Asked();
    search_.Open(id);
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint) {
    emit Asked();
    findInBar_(BoundedQuery(terms.join(u' ')).toString());
}

} // namespace desktopsearch
