#include "store/UrlText.h"

namespace store {

QStringView WebsiteNameOf(QStringView urlText) {
    const qsizetype space = urlText.indexOf(u' ');
    return space < 0 ? urlText : urlText.first(space);
}

QStringView AddressOf(QStringView urlText) {
    const qsizetype space = urlText.indexOf(u' ');
    if (space < 0)
        return {};
    const QStringView rest = urlText.sliced(space + 1);
    const qsizetype end = rest.indexOf(u' ');
    return end < 0 ? rest : rest.first(end);
}

} // namespace store
