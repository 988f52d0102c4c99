#include "desktopsearch/KRunnerRunner.h"

#include "desktopsearch/BookmarkSearch.h"
#include "desktopsearch/SearchNames.h"

namespace desktopsearch {

KRunnerRunner::KRunnerRunner(BookmarkSearch& search, QObject* parent)
    : QObject(parent), search_(search) {}

// The relevance falls with the place, from 1 to above 0.5, so that KRunner keeps the find's
// order among these results without ranking them below every other runner's.
RemoteMatches KRunnerRunner::Match(const QString& query) {
    emit Asked();
    const std::vector<SearchResult> results = search_.Find(query, MostResults);
    RemoteMatches matches;
    matches.reserve(static_cast<qsizetype>(results.size()));
    for (std::size_t place = 0; place < results.size(); ++place) {
        const SearchResult& result = results[place];
        const double relevance = 1.0 - 0.5 * static_cast<double>(place) / MostResults;
        matches.append({result.id,
                        result.name,
                        ProgramIcon,
                        result.exact ? ExactMatch : PossibleMatch,
                        relevance,
                        {{QStringLiteral("subtext"), result.description},
                         {QStringLiteral("urls"), QStringList{result.address}},
                         {QStringLiteral("actions"), QStringList{}}}});
    }
    return matches;
}

RemoteActions KRunnerRunner::Actions() {
    emit Asked();
    return {};
}

void KRunnerRunner::Run(const QString& matchId, const QString&) {
    emit Asked();
    search_.Open(matchId);
}

void KRunnerRunner::Teardown() {
    emit Asked();
}

} // namespace desktopsearch
