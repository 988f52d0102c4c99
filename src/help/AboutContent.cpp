#include "help/AboutContent.h"

namespace help {

QStringList AboutLines() {
    const QString indent(13, u' ');
    return {
        QString(), indent + QStringLiteral("Tarnwick  version ") + QStringLiteral(TARNWICK_VERSION),
        QString(), QString(),
        QString(), indent + QStringLiteral("E-mail :") + QString(15, u' ') + SupportAddress};
}

} // namespace help
