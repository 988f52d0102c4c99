#include "desktopsearch/QueryBound.h"

#include <algorithm>

namespace desktopsearch {

// Words are split at spaces, as the find splits them.
QStringView BoundedQuery(QStringView query) {
    query = query.first(std::min(query.size(), MostQueryCharacters));
    qsizetype words = 0;
    for (qsizetype at = 0; at < query.size(); ++at) {
        const bool startsWord = !query[at].isSpace() && (at == 0 || query[at - 1].isSpace());
        if (startsWord && ++words > MostQueryWords)
            return query.first(at);
    }
    return query;
}

} // namespace desktopsearch
