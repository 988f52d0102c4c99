#include "import/Pick.h"

#include <QStringList>

namespace importing {

Pick PickFromEntry(const QString& entry, bool fromFavorites) {
    if (fromFavorites) {
        const QStringList pieces = entry.split(QStringLiteral("   "));
        if (pieces.size() < 2)
            return {};
        return {QString(pieces[0]).remove(u' '), pieces[1]};
    }
    // Secure addresses are taken too: today nearly every page is one.
    if (entry.left(7).toUpper() != QLatin1String("HTTP://") &&
        entry.left(8).toUpper() != QLatin1String("HTTPS://"))
        return {};
    return {std::nullopt, entry};
}

} // namespace importing
