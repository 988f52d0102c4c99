#include "help/AboutContent.h"

namespace help {

QStringList AboutLines() {
    return {QString(),
            AboutIndent + QStringLiteral("Tarnwick  version ") + QStringLiteral(TARNWICK_VERSION),
            QString(),
            QString(),
            QString(),
            AboutIndent + QStringLiteral("E-mail :") + QString(15, u' ') + SupportAddress};
}

} // namespace help
