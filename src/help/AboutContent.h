#pragma once

#include <QStringList>

namespace help {

// Where people reach the program's makers. Both lie under a domain reserved for examples
// until the project has its own.
inline const QString MakerAddress = QStringLiteral("https://tarnwick.example.com/");
inline const QString SupportAddress = QStringLiteral("support@tarnwick.example.com");

// Where the printed lines start.
inline const QString AboutIndent = QString(13, u' ');

// The lines printed on the About dialog: the title with the version, room for the contact
// labels, and the support address.
QStringList AboutLines();

// The empty printed line, halfway between the title and the support address, that the contact
// labels stand on.
inline constexpr int ContactLine = 3;
// Printed below the support address, after an empty line: a label, and on the next line the
// list file in use as shown (the whole path, or its end where the dialog is too narrow for it).
inline const QString ListFileLabel = AboutIndent + QStringLiteral("List file :");
inline const QString ListFileIndent = QStringLiteral("  ");

} // namespace help
