#pragma once

#include <QStringList>

namespace help {

// Where people reach the program's makers. Both lie under a domain reserved for examples
// until the project has its own.
inline const QString MakerAddress = QStringLiteral("https://tarnwick.example.com/");
inline const QString SupportAddress = QStringLiteral("support@tarnwick.example.com");

// The lines printed on the About dialog: the title with the version, room for the contact
// labels, and the support address.
QStringList AboutLines();

// The empty printed line, halfway between the title and the support address, that the contact
// labels stand on.
inline constexpr int ContactLine = 3;

} // namespace help
